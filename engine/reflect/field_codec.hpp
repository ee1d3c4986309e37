/*
 * Converts single field values between JSON and C++ through one FieldCodec specialisation per
 * type, chosen at compile time. Plain values are read at once, and a failed read returns its
 * reason as text for the caller to report. References are different: read checks their shape and
 * hands the lookup to the context as a deferred step, which fills the field later. Lists apply the
 * codec of their element type to each item, so nested errors and deferred references work the same
 * way inside them. After cloning, remap changes references and lists of them, and does nothing for
 * plain values.
 */
#pragma once
/// How each kind of field value is read from content, written back, copied by clones and
/// re-pointed when a hierarchy is cloned.
///
/// A codec is `FieldCodec<F>` with:
///   static std::string type_name();
///   static std::string read(const json&, F&, FieldReadContext&);   // "" or the reason
///   static json write(const F&);
///   static void remap(F&, const ObjectRemap&);                     // re-point references
/// Supported: bool, int, float, double, std::string, glm vec2/3/4, glm::quat (Euler degrees
/// in files), Color ([r,g,b,a] or "#rrggbb[aa]"), enums with an `enum_entries` description,
/// Ref<GameObject>, Ref<Transform>, Ref<component>, and std::vector of any of these.
///
/// Object references in files: null, {"object": "path/from/root"}, {"id": "someId"}, or
/// {"template": "Folder/Name"} (a template's root, for fields that hold a template). A
/// Ref<component> to an object without that component is refused, naming the type it wants:
/// `object "Gate" has no NavMeshAgent component`.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/color.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/ref.hpp"
#include "engine/reflect/object_remap.hpp"
#include "engine/reflect/read_context.hpp"

namespace rg {

using json = nlohmann::json;

/// Parses "#rrggbb" or "#rrggbbaa"; false if malformed.
bool parse_hex_color(std::string_view text, Color& out);
// Gives the found type as words that complete "found ..." in error messages. Integers and other
// numbers are told apart, so 2.5 offered to an int field reads "expected an integer, found a
// number".
std::string json_type_name(const json& j);

// Left undefined on purpose: a type with no specialisation has no type_name, which is what makes
// CodecType false for it. Enable exists so that a specialisation can be limited by a condition, as
// the floating-point one is.
template <class F, class Enable = void>
struct FieldCodec;

/// An enum is readable when an `enum_entries(E)` function, found by argument-dependent lookup,
/// returns a range of {name, value} pairs. Files may give the name or the integer value.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) { enum_entries(e); };

namespace codec_detail {
// Builds the shared wording for a type mismatch; what must therefore read as a noun phrase after
// "expected".
inline std::string expected(const char* what, const json& j) {
    return std::string("expected ") + what + ", found " + json_type_name(j);
}
// Reads an array of exactly N numbers into out, which must have room for N consecutive floats; the
// vector codecs pass the address of their first component. Elements are stored as they pass, so a
// failure at a later one leaves the earlier ones already written.
template <int N>
std::string read_floats(const json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) return expected(what, j);
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return expected(what, j);
        double v = j[static_cast<std::size_t>(i)].get<double>();
        // The range is checked while the value is still a double, because casting one beyond
        // float's range is undefined; 1e39 is refused here.
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            return std::string("number out of range in ") + what;
        out[i] = static_cast<float>(v);
    }
    return {};
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static std::string type_name() { return "bool"; }
    static std::string read(const json& j, bool& v, FieldReadContext&) {
        if (!j.is_boolean()) return codec_detail::expected("true or false", j);
        v = j.get<bool>();
        return {};
    }
    static json write(const bool& v) { return v; }
    static void remap(bool&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<int> {
    static std::string type_name() { return "int"; }
    static std::string read(const json& j, int& v, FieldReadContext&) {
        // True for signed and unsigned JSON integers but not for a number written with a fraction,
        // so 3.0 is refused.
        if (j.is_number_integer()) {
            auto x = j.get<std::int64_t>();
            // Large unsigned values must be tested before the signed comparison:
            // 18446744073709551615 becomes -1 as an int64 and would otherwise pass as a valid int.
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
                return "integer out of range";
            if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                return "integer out of range";
            v = static_cast<int>(x);
            return {};
        }
        return codec_detail::expected("an integer", j);
    }
    static json write(const int& v) { return v; }
    static void remap(int&, const ObjectRemap&) {}
};

// Serves float and double with one body. The limit comes from F, so 1e39 is refused for a float
// and accepted for a double.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string type_name() { return std::is_same_v<F, float> ? "float" : "double"; }
    static std::string read(const json& j, F& v, FieldReadContext&) {
        if (!j.is_number()) return codec_detail::expected("a number", j);
        double x = j.get<double>();
        if (!std::isfinite(x) || std::fabs(x) > double(std::numeric_limits<F>::max())) return "number out of range";
        v = static_cast<F>(x);
        return {};
    }
    static json write(const F& v) { return v; }
    static void remap(F&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<std::string> {
    static std::string type_name() { return "string"; }
    static std::string read(const json& j, std::string& v, FieldReadContext&) {
        if (!j.is_string()) return codec_detail::expected("a string", j);
        v = j.get<std::string>();
        return {};
    }
    static json write(const std::string& v) { return v; }
    static void remap(std::string&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<glm::vec2> {
    static std::string type_name() { return "vec2"; }
    static std::string read(const json& j, glm::vec2& v, FieldReadContext&) {
        return codec_detail::read_floats<2>(j, &v.x, "[x, y]");
    }
    static json write(const glm::vec2& v) { return json::array({v.x, v.y}); }
    static void remap(glm::vec2&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<glm::vec3> {
    static std::string type_name() { return "vec3"; }
    static std::string read(const json& j, glm::vec3& v, FieldReadContext&) {
        return codec_detail::read_floats<3>(j, &v.x, "[x, y, z]");
    }
    static json write(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
    static void remap(glm::vec3&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<glm::vec4> {
    static std::string type_name() { return "vec4"; }
    static std::string read(const json& j, glm::vec4& v, FieldReadContext&) {
        return codec_detail::read_floats<4>(j, &v.x, "[x, y, z, w]");
    }
    static json write(const glm::vec4& v) { return json::array({v.x, v.y, v.z, v.w}); }
    static void remap(glm::vec4&, const ObjectRemap&) {}
};

/// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static std::string type_name() { return "rotation"; }
    // The angles go into a local vector first, so the rotation changes only when all three are
    // valid.
    static std::string read(const json& j, glm::quat& v, FieldReadContext&) {
        glm::vec3 e;
        if (auto err = codec_detail::read_floats<3>(j, &e.x, "Euler degrees [x, y, z]"); !err.empty()) return err;
        v = euler_degrees(e);
        return {};
    }
    static json write(const glm::quat& v) {
        glm::vec3 e = to_euler_degrees(v);
        return json::array({e.x, e.y, e.z});
    }
    static void remap(glm::quat&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<Color> {
    static std::string type_name() { return "color"; }
    static std::string read(const json& j, Color& v, FieldReadContext&) {
        // Three forms are told apart by JSON type and length: a string is hex, three numbers get
        // alpha 1, and everything else goes to the four-number reader, whose message then
        // describes the mismatch. Channels given as numbers are not limited to 0 to 1.
        if (j.is_string()) {
            if (!parse_hex_color(j.get<std::string>(), v)) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
            return {};
        }
        if (j.is_array() && j.size() == 3) {
            float c[3];
            if (auto err = codec_detail::read_floats<3>(j, c, "[r, g, b]"); !err.empty()) return err;
            v = Color{c[0], c[1], c[2], 1.0f};
            return {};
        }
        return codec_detail::read_floats<4>(j, &v.r, "a colour [r, g, b, a]");
    }
    static json write(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
    static void remap(Color&, const ObjectRemap&) {}
};

// Matches both names and integers against enum_entries, so a number with no entry is refused even
// if it fits the underlying type. The E{} argument serves to find the right overload. If two
// entries share a value, write uses the name listed first.
template <DescribedEnum E>
struct FieldCodec<E> {
    static std::string type_name() { return "enum"; }
    static std::string read(const json& j, E& v, FieldReadContext&) {
        if (j.is_string()) {
            for (const auto& [name, value] : enum_entries(E{}))
                if (j.get<std::string>() == name) {
                    v = value;
                    return {};
                }
            return "unknown value \"" + j.get<std::string>() + "\"; expected one of " + names();
        }
        if (j.is_number_integer()) {
            auto x = j.get<std::int64_t>();
            for (const auto& [name, value] : enum_entries(E{}))
                if (static_cast<std::int64_t>(value) == x) {
                    v = value;
                    return {};
                }
            return "unknown value " + std::to_string(x) + "; expected one of " + names();
        }
        return codec_detail::expected("a name", j);
    }
    // A value without an entry is written as its integer, so it still appears in the output.
    static json write(const E& v) {
        for (const auto& [name, value] : enum_entries(E{}))
            if (value == v) return std::string(name);
        return static_cast<std::int64_t>(v);
    }
    static void remap(E&, const ObjectRemap&) {}
    static std::string names() {
        std::string out;
        for (const auto& [name, value] : enum_entries(E{})) {
            (void)value;
            // The first name opens with a quote and later ones with a comma before it, giving "A",
            // "B" with no trailing separator.
            out += (out.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        return out;
    }
};

/// Checks the shape of an object reference; "" if it is one.
std::string check_reference_spec(const json& j);

// Reads a reference in two steps, since the object it names may not be available while fields are
// being read. Success from read means only that the shape is right; a missing component shows up
// in the message returned by the deferred step.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string type_name() { return "ref"; }
    static std::string read(const json& j, Ref<T>& v, FieldReadContext& ctx) {
        // Cleared before any check, so null, a malformed reference or a later failed lookup leaves
        // the field empty instead of keeping its old target.
        v.reset();
        if (j.is_null()) return {};
        if (auto err = check_reference_spec(j); !err.empty()) return err;
        std::string wanted;  // named now: the reader knows the registry, the deferred step need not
        if constexpr (!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>) wanted = ctx.type_name(typeid(T));
        // The callback holds the address of the field, so the field must neither move nor be
        // destroyed before the context runs it. The target it receives must not be null, as the
        // Transform and component branches dereference it.
        ctx.defer_object(j, [&v, wanted = std::move(wanted)](GameObject* target) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                v.reset(target);
            } else if constexpr (std::is_same_v<T, Transform>) {
                v.reset(&target->transform());
            } else {
                T* component = target->get<T>();
                if (!component) return "object \"" + target->name() + "\" has no " + wanted + " component";
                v.reset(component);
            }
            return {};
        });
        return {};
    }
    // An empty reference is written as null, which read accepts. A reference to a component or
    // transform is written as its owner's name, and the field's own type T selects the component
    // again on reading.
    static json write(const Ref<T>& v) {
        if (const T* target = v.get()) return json{{"object", object_name(*target)}};
        return nullptr;
    }
    // Looks the current target up in the map and switches to its counterpart. A target that is not
    // in the map stays as it is, so references to objects outside the cloned hierarchy keep
    // pointing there.
    static void remap(Ref<T>& v, const ObjectRemap& map) {
        T* target = v.get();
        if (!target) return;
        if constexpr (std::is_same_v<T, Transform>) {
            // A transform is found through its game object, which is the key used here, and the
            // counterpart's own transform is then taken.
            auto it = map.find(&target->game_object());
            if (it != map.end()) v.reset(&static_cast<GameObject*>(it->second)->transform());
        } else {
            auto it = map.find(static_cast<const Object*>(target));
            // The cast is unchecked, so the map must pair each object with one of the same type.
            if (it != map.end()) v.reset(static_cast<T*>(it->second));
        }
    }

private:
    static std::string object_name(const T& t) {
        if constexpr (std::is_same_v<T, GameObject>) return t.name();
        else return t.game_object().name();
    }
};

template <class F>
struct FieldCodec<std::vector<F>> {
    static std::string type_name() { return "list of " + FieldCodec<F>::type_name(); }
    // Stops at the first bad item and puts its index, counted from 0, in front of the reason, as
    // in "item 2: expected an integer, found a string". Nested lists add one such prefix per
    // level. After a failure the list has its new size, with the items before the bad one already
    // read.
    static std::string read(const json& j, std::vector<F>& v, FieldReadContext& ctx) {
        if (!j.is_array()) return codec_detail::expected("a list", j);
        // Clearing first makes resize build every element afresh, so no old item shows through.
        v.clear();
        v.resize(j.size());  // sized first: deferred references hold addresses of elements
        for (std::size_t i = 0; i < j.size(); ++i)
            if (auto err = FieldCodec<F>::read(j[i], v[i], ctx); !err.empty())
                return "item " + std::to_string(i) + ": " + err;
        return {};
    }
    static json write(const std::vector<F>& v) {
        json out = json::array();
        for (const auto& item : v) out.push_back(FieldCodec<F>::write(item));
        return out;
    }
    static void remap(std::vector<F>& v, const ObjectRemap& map) {
        for (auto& item : v) FieldCodec<F>::remap(item, map);
    }
};

/// True for field types the registry can describe.
template <class F>
concept CodecType = requires { FieldCodec<F>::type_name(); };

}  // namespace rg
