#pragma once
/// Field codecs for animation assets held by components (an Animator's controller, a
/// ClipPlayer's clips), so clones of a template share the same assets.
///
///     "controller": "anim/test/Bob"      // content/anim/test/Bob.controller.json, or null
///     "clips": ["anim/test/Bob"]         // content/anim/test/Bob.clip.json each
///
/// Loading is eager: reading the content file loads the asset (and a controller's clips)
/// through the engine's AnimationSystem library, so a missing or broken asset refuses the
/// scene or template as it loads, at the field, with the asset's own message as the reason,
/// rather than leaving an animator that silently does nothing mid-game. Loaded assets are
/// kept by the library, so every object naming one shares it. A reader without an engine, or
/// an engine without an AnimationSystem, refuses names with a reason. Written back as the
/// asset's name (or null).

#include <string>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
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
