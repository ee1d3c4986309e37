/*
 * Turns an asset name in JSON into a shared handle by asking the animation library of the reader's
 * engine for it. Both codecs run through read_asset and differ only in the label used in messages
 * and the library call they pass in. An empty string returned means success, and other text is the
 * reason for the refusal.
 */
#include "engine/anim/asset_fields.hpp"
#include "engine/anim/asset_fields_codec.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"

namespace rg {

namespace {

/// The library names load through, or nullptr with `error` saying why there is none.
AnimationLibrary* library_for(FieldReadContext& ctx, const char* kind, const std::string& name, std::string& error) {
    // The context may have no engine, and an engine may lack the system; the message below tells
    // the two cases apart.
    Engine* engine = ctx.engine();
    AnimationSystem* system = engine ? engine->system<AnimationSystem>() : nullptr;
    if (system) return &system->library();
    error = std::string(kind) + " \"" + name + "\" cannot be loaded: " +
            (engine ? "the engine has no AnimationSystem" : "this reader has no engine");
    return nullptr;
}

template <class Handle, class Load>
std::string read_asset(const json& j, Handle& v, FieldReadContext& ctx, const char* kind, Load load) {
    // Cleared before the checks, so a refused value leaves the handle null instead of holding the
    // previous asset. JSON null stops right after this and counts as success.
    v.reset();
    if (j.is_null()) return {};
    if (!j.is_string()) return codec_detail::expected((std::string("an ") + kind + "'s asset name or null").c_str(), j);
    const std::string name = j.get<std::string>();
    std::string error;
    AnimationLibrary* library = library_for(ctx, kind, name, error);
    if (!library) return error;
    auto loaded = load(*library, name);
    if (!loaded.ok()) return loaded.error;
    v = std::move(loaded.asset);
    return {};
}

}  // namespace

std::string FieldCodec<ControllerHandle>::read(const json& j, ControllerHandle& v, FieldReadContext& ctx) {
    return read_asset(j, v, ctx, "animator controller",
                      [](AnimationLibrary& library, const std::string& name) { return library.controller(name); });
}

std::string FieldCodec<ClipHandle>::read(const json& j, ClipHandle& v, FieldReadContext& ctx) {
    return read_asset(j, v, ctx, "animation clip",
                      [](AnimationLibrary& library, const std::string& name) { return library.clip(name); });
}

}  // namespace rg
