#pragma once
/// Handles to audio assets that components hold as fields, and how content files write them.
///
///     "clip": "sounds/gunshot"                                      // or null: no clip
///     "output": {"mixer": "sounds/MasterAudioMixer", "group": "GunFX"}   // or null: no group
///
/// Reading a file checks that the asset is there (a ".wav" or ".sound.json" file for a clip, a
/// ".mixer.json" file for a mixer); the audio system loads it when the component first needs
/// it, and logs one error if it fails then (a bad file, or a group the mixer lacks). The codecs
/// are in audio_asset_fields_codec.hpp.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace rg {

/// A clip by asset name, with the clip once loaded. Made in code from a clip directly, the
/// asset name may stay empty.
struct AudioClipRef {
    std::string asset;
    AudioClipHandle clip;
    /// Set when loading `asset` failed, so the error is logged once, not every play.
    bool failed = false;

    AudioClipRef() = default;
    AudioClipRef(AudioClipHandle c) : clip(std::move(c)) {}
    static AudioClipRef named(std::string asset_name) {
        AudioClipRef r;
        r.asset = std::move(asset_name);
        return r;
    }
    /// True if there is a clip or a name to load one from.
    bool set() const { return clip || !asset.empty(); }
};

/// A group of a mixer, by mixer asset name and group name, with the group once found.
struct MixerGroupRef {
    std::string mixer_asset;
    std::string group_name;
    std::shared_ptr<AudioMixer> mixer;  // keeps `group` alive
    const AudioMixerGroup* group = nullptr;
    bool failed = false;

    MixerGroupRef() = default;
    MixerGroupRef(std::shared_ptr<AudioMixer> m, const AudioMixerGroup* g) : mixer(std::move(m)), group(g) {
        if (group) group_name = group->name();
    }
    static MixerGroupRef named(std::string mixer_name, std::string group) {
        MixerGroupRef r;
        r.mixer_asset = std::move(mixer_name);
        r.group_name = std::move(group);
        return r;
    }
    bool set() const { return group || !mixer_asset.empty(); }
};

}  // namespace rg
