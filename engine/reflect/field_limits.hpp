#pragma once
/// The limits a number field declares (`.range(0, 1)`, `.min(0)`, `.above(0)`, `.max(10)`) and
/// how a value read from content is checked against them.
///
/// A value of the right kind that lies outside its field's limits is not stored: the field keeps
/// what it held (its default, or a template's value under an override), and the reader gets one
/// line saying what was given, what is allowed and what is kept:
///
///     is -2, must be at least 0; using 1.5
///     item 1 is -2, must be at least 0; using [1, 1, 1]          (vectors and lists)
///
/// Bounds are inclusive, except a lower bound given with `above`. Numbers are compared in the
/// field's own precision: a float field compares its float value with the bounds rounded to
/// float, so `.max(0.3)` admits a file's 0.3.

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

namespace rg {

/// Bounds of a number field; none set means any number the codec reads.
struct FieldLimits {
    std::optional<double> min, max;
    bool min_exclusive = false;  ///< true: the value must lie above `min`, not at it

    bool any() const { return min.has_value() || max.has_value(); }
    /// True if `x` lies within. `single`: compare as float (x and the bounds rounded to float).
    /// NaN lies within no limits.
    bool admits(double x, bool single) const;
    /// What is allowed, in the loader's words: "at least 0", "above 0", "at most 10",
    /// "at least 0 and at most 1", "above 0 and at most 100".
    std::string describe() const;
};

/// The numbers in a value of a field type that limits apply to, in order. A type opts in with a
/// specialization holding `single` (float precision) and `collect`; int, float, double, glm
/// vec2/3/4 and std::vector of any of these do. Each number is held to the field's limits.
template <class F, class Enable = void>
struct FieldNumbers;

template <class F>
concept LimitedNumbers = requires(const F& v, std::vector<double>& out) {
    { FieldNumbers<F>::single } -> std::convertible_to<bool>;
    FieldNumbers<F>::collect(v, out);
};

template <class F>
struct FieldNumbers<F, std::enable_if_t<std::is_same_v<F, int> || std::is_floating_point_v<F>>> {
    static constexpr bool single = std::is_same_v<F, float>;
    static void collect(const F& v, std::vector<double>& out) { out.push_back(static_cast<double>(v)); }
};

template <glm::length_t N>
struct FieldNumbers<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool single = true;
    static void collect(const glm::vec<N, float, glm::defaultp>& v, std::vector<double>& out) {
        for (glm::length_t i = 0; i < N; ++i) out.push_back(static_cast<double>(v[i]));
    }
};

template <class F>
struct FieldNumbers<std::vector<F>, std::enable_if_t<LimitedNumbers<F>>> {
    static constexpr bool single = FieldNumbers<F>::single;
    static void collect(const std::vector<F>& v, std::vector<double>& out) {
        for (const F& item : v) FieldNumbers<F>::collect(item, out);
    }
};

namespace limits_detail {
/// The reason a value whose numbers are `numbers` is refused, or "" if each lies within.
/// `file_value` is the value as the file wrote it (quoted in the reason); `kept` is the field's
/// value as its codec writes it (shown as what is used instead).
std::string check(const FieldLimits& limits, const std::vector<double>& numbers, bool single,
                  const nlohmann::json& file_value, const nlohmann::json& kept);
}  // namespace limits_detail

/// "" if every number of `value` lies within `limits`, else the reason (see the top of this
/// file). `kept` is what the field holds instead, as its codec writes it.
template <LimitedNumbers F>
std::string check_limits(const FieldLimits& limits, const F& value, const nlohmann::json& file_value,
                         const nlohmann::json& kept) {
    if (!limits.any()) return {};
    std::vector<double> numbers;
    FieldNumbers<F>::collect(value, numbers);
    return limits_detail::check(limits, numbers, FieldNumbers<F>::single, file_value, kept);
}

/// Shortest text that reads back as `x` (in float precision if `single`): 0.1, 1000000, 1e-07.
std::string format_limit_number(double x, bool single);

}  // namespace rg
