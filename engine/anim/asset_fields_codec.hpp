#pragma once
/// How content files write the animation asset handles components hold (the formats and the
/// loading rule are described in asset_fields.hpp). Included by the .cpp files that describe
/// fields of these types.

#include <string>

#include "engine/anim/asset_fields.hpp"
#include "engine/reflect/field_codec.hpp"

namespace rg {

namespace anim_detail {
template <class Handle>
json write_asset(const Handle& v) {
    return v ? json(v->name) : json(nullptr);
}
}  // namespace anim_detail

template <>
struct FieldCodec<ControllerHandle> {
    static std::string type_name() { return "animator controller"; }
    static std::string read(const json& j, ControllerHandle& v, FieldReadContext& ctx);
    static json write(const ControllerHandle& v) { return anim_detail::write_asset(v); }
    static void remap(ControllerHandle&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<ClipHandle> {
    static std::string type_name() { return "animation clip"; }
    static std::string read(const json& j, ClipHandle& v, FieldReadContext& ctx);
    static json write(const ClipHandle& v) { return anim_detail::write_asset(v); }
    static void remap(ClipHandle&, const ObjectRemap&) {}
};

}  // namespace rg
