#pragma once
/// AudioMixer: named groups that sources play through, each with a volume and a parent, so
/// one slider turns down all gun effects and the master turns down everything.
///
/// Mixer file (".mixer.json", comments allowed):
///     {"mixer": "MasterAudioMixer",
///      "groups": [{"name": "Master", "volume": 1.0},
///                 {"name": "GunFX", "parent": "Master", "volume_db": -3}]}
/// The first group is the root and has no parent; every other group names a parent listed
/// before it (so there are no cycles). A group gives "volume" (linear gain, [0, 4]) or
/// "volume_db" (decibels, [-80, 12]) or neither (gain 1). Names are unique and not empty.
/// A bad file is refused with one message "<file>: <JSON pointer>: <reason>".
///
/// Volumes are main-thread values: the audio system reads them once per frame, so a change
/// is heard from the next frame on.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// Decibels to linear gain; -80 dB and below count as silence (0).
float db_to_linear(float db);
/// Linear gain to decibels; 0 and below read as -80 dB.
float linear_to_db(float gain);

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, const AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& name() const { return name_; }
    /// The parent group, or nullptr for the root.
    const AudioMixerGroup* parent() const { return parent_; }

    /// This group's own gain, linear [0, 4]; values outside are clamped, NaN reads as 0.
    float volume() const { return volume_; }
    void set_volume(float gain);
    float volume_db() const { return linear_to_db(volume_); }
    void set_volume_db(float db) { set_volume(db_to_linear(db)); }

    /// The gain a source in this group gets: the product of the volumes up to the root.
    float effective_gain() const;

private:
    std::string name_;
    const AudioMixerGroup* parent_;
    float volume_ = 1.0f;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// Adds a group under `parent` (nullptr for the root); names must be unique.
    AudioMixerGroup& add_group(std::string name, const AudioMixerGroup* parent);
    /// The group of that name, or nullptr.
    AudioMixerGroup* find_group(std::string_view name) const;
    /// The first group (the root), or nullptr for an empty mixer.
    AudioMixerGroup* root() const { return groups_.empty() ? nullptr : groups_.front().get(); }
    std::size_t group_count() const { return groups_.size(); }

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // stable addresses for handles
};

struct AudioMixerResult {
    std::shared_ptr<AudioMixer> mixer;
    std::string error;
    bool ok() const { return mixer != nullptr; }
};

/// Reads a mixer file (see above); `file` names it in messages. Never throws.
AudioMixerResult parse_audio_mixer(std::string_view text, std::string_view file);

}  // namespace rg
