#pragma once
/// How content files write an AnimationCurve field (the curve form of anim_files.hpp).
/// Included by the .cpp files that describe curve fields.

#include <string>

#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_curve.hpp"
#include "engine/reflect/field_codec.hpp"

namespace rg {

/// Components may hold curves as fields: `t.field("falloff", &Light::falloff)`.
template <>
struct FieldCodec<AnimationCurve> {
    static std::string type_name() { return "curve"; }
    static std::string read(const json& j, AnimationCurve& v, FieldReadContext&) { return read_curve(j, v); }
    static json write(const AnimationCurve& v) { return write_curve(v); }
    static void remap(AnimationCurve&, const ObjectRemap&) {}
};

}  // namespace rg
