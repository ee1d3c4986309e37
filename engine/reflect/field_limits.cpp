/*
 * Decides whether the numbers read for a field lie within its declared limits, and words the
 * one-line reason when one does not. The check tries the numbers in order with admits and stops at
 * the first refusal, then joins the file's value, the allowed bounds and the kept value into the
 * text. No state is held between calls.
 */
#include "engine/reflect/field_limits.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace rg {

namespace {

// Widened back to double, float 0.3 is about 0.300000012, which is above the double 0.3, so value
// and bound must both be rounded here to compare equal.
double as_compared(double x, bool single) { return single ? static_cast<double>(static_cast<float>(x)) : x; }

/// The kept value, numbers in the field's precision: 0.1 rather than 0.10000000149011612.
std::string format_kept(const nlohmann::json& j, bool single) {
    if (j.is_number()) return format_limit_number(j.get<double>(), single);
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + format_kept(j[i], single);
        return out + "]";
    }
    return j.dump();
}

}  // namespace

bool FieldLimits::admits(double x, bool single) const {
    const double v = as_compared(x, single);
    if (min) {
        const double lo = as_compared(*min, single);
        // Negated comparisons make a NaN fail either bound; the isnan at the end covers limits
        // with no bounds set.
        if (min_exclusive ? !(v > lo) : !(v >= lo)) return false;
    }
    if (max && !(v <= as_compared(*max, single))) return false;
    return !std::isnan(v);
}

std::string FieldLimits::describe() const {
    std::string out;
    if (min) out = (min_exclusive ? "above " : "at least ") + format_limit_number(*min, false);
    if (max) out += (out.empty() ? "at most " : " and at most ") + format_limit_number(*max, false);
    return out;
}

std::string format_limit_number(double x, bool single) {
    // Whole numbers go through an integer because the shortest form of 1000000 would be 1e+06; the
    // finite and size tests keep the cast within int64 range.
    if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) < 1e15)
        return std::to_string(static_cast<std::int64_t>(x));
    char text[64];
    // Shortest digits that read back, written as %g would: 0.0001 rather than 1e-04.
    const auto written = single ? std::to_chars(text, text + sizeof text, static_cast<float>(x), std::chars_format::general)
                                : std::to_chars(text, text + sizeof text, x, std::chars_format::general);
    return std::string(text, written.ptr);
}

namespace limits_detail {

std::string check(const FieldLimits& limits, const std::vector<double>& numbers, bool single,
                  const nlohmann::json& file_value, const nlohmann::json& kept) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (limits.admits(numbers[i], single)) continue;
        // Point at the file's own number where the file wrote one per value read.
        const bool itemised = file_value.is_array() && file_value.size() == numbers.size();
        const std::string given = itemised ? "item " + std::to_string(i) + " is " + file_value[i].dump()
                                           : "is " + file_value.dump();
        return given + ", must be " + limits.describe() + "; using " + format_kept(kept, single);
    }
    return {};
}

}  // namespace limits_detail

}  // namespace rg
