/*
 * Converts clip and mixer group handles to and from JSON. A read clears the handle first and fills
 * it only once its checks pass, returning an empty string on success and the reason otherwise. A
 * handle without an asset name, such as one made in code, is written as null.
 */
#include "engine/audio/audio_asset_fields.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"

#include "engine/content/assets.hpp"

namespace rg {

std::string FieldCodec<AudioClipRef>::read(const json& j, AudioClipRef& v, FieldReadContext& ctx) {
    v = AudioClipRef{};
    if (j.is_null()) return {};
    if (!j.is_string()) return codec_detail::expected("a sound's asset name or null", j);
    const std::string name = j.get<std::string>();
    // Runs before the file checks so that a malformed name gets its own message instead of being
    // called missing.
    if (auto err = Assets::check_name(name); !err.empty()) return err;
    if (ctx.check_asset(name, ".wav").empty() || ctx.check_asset(name, ".sound.json").empty()) {
        v.asset = name;
        return {};
    }
    return "missing sound \"" + name + "\" (no .wav or .sound.json file)";
}

json FieldCodec<AudioClipRef>::write(const AudioClipRef& v) {
    if (v.asset.empty()) return nullptr;
    return v.asset;
}

std::string FieldCodec<MixerGroupRef>::read(const json& j, MixerGroupRef& v, FieldReadContext& ctx) {
    v = MixerGroupRef{};
    if (j.is_null()) return {};
    const char* shape = "{\"mixer\": name, \"group\": name} or null";
    // The size test refuses extra members, since both required names must be present in exactly
    // two.
    if (!j.is_object() || j.size() != 2 || !j.contains("mixer") || !j.contains("group") || !j["mixer"].is_string() ||
        !j["group"].is_string())
        return codec_detail::expected(shape, j);
    const std::string mixer = j["mixer"].get<std::string>();
    const std::string group = j["group"].get<std::string>();
    if (group.empty()) return "the group name is empty";
    if (auto err = ctx.check_asset(mixer, ".mixer.json"); !err.empty()) return err;
    v = MixerGroupRef::named(mixer, group);
    return {};
}

json FieldCodec<MixerGroupRef>::write(const MixerGroupRef& v) {
    if (v.mixer_asset.empty()) return nullptr;
    return json{{"mixer", v.mixer_asset}, {"group", v.group_name}};
}

}  // namespace rg
