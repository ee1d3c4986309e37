#pragma once
/// Field codecs for animation assets held by components (an Animator's controller, a
/// ClipPlayer's clips), so clones of a template share the same assets.
///
/// Content files may give null; an asset name is refused for now with a reason, because asset
/// loading by name belongs to the content module and is not wired in yet. Written back as the
/// asset's name (or null).

#include <string>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/reflect/field_codec.hpp"

namespace rg {

namespace anim_detail {
template <class Handle>
std::string read_asset(const json& j, Handle& v, const char* kind) {
    if (j.is_null()) {
        v.reset();
        return {};
    }
    if (j.is_string()) return std::string(kind) + " '" + j.get<std::string>() + "' cannot be loaded by name yet";
    return codec_detail::expected("null", j);
}
template <class Handle>
json write_asset(const Handle& v) {
    return v ? json(v->name) : json(nullptr);
}
}  // namespace anim_detail

template <>
struct FieldCodec<ControllerHandle> {
    static std::string type_name() { return "animator controller"; }
    static std::string read(const json& j, ControllerHandle& v, FieldReadContext&) {
        return anim_detail::read_asset(j, v, "animator controller");
    }
    static json write(const ControllerHandle& v) { return anim_detail::write_asset(v); }
    static void remap(ControllerHandle&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<ClipHandle> {
    static std::string type_name() { return "animation clip"; }
    static std::string read(const json& j, ClipHandle& v, FieldReadContext&) {
        return anim_detail::read_asset(j, v, "animation clip");
    }
    static json write(const ClipHandle& v) { return anim_detail::write_asset(v); }
    static void remap(ClipHandle&, const ObjectRemap&) {}
};

}  // namespace rg
