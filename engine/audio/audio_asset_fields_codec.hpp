#pragma once
/// How content files write the audio asset handles of audio_asset_fields.hpp (the formats are
/// described there). Included by the .cpp files that describe fields of these types.

#include <string>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/reflect/field_codec.hpp"

namespace rg {

template <>
struct FieldCodec<AudioClipRef> {
    static std::string type_name() { return "audio clip"; }
    static std::string read(const json& j, AudioClipRef& v, FieldReadContext& ctx);
    static json write(const AudioClipRef& v);
    static void remap(AudioClipRef&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<MixerGroupRef> {
    static std::string type_name() { return "mixer group"; }
    static std::string read(const json& j, MixerGroupRef& v, FieldReadContext& ctx);
    static json write(const MixerGroupRef& v);
    static void remap(MixerGroupRef&, const ObjectRemap&) {}
};

}  // namespace rg
