#pragma once
/// AudioLibrary: loads clips and mixers by asset name and keeps them.
///
/// A clip's asset name is that of a WAV file ("sounds/shot" for content/sounds/shot.wav) or of
/// a sound description (content/sounds/shot.sound.json); the ".wav" file wins when both exist.
/// A mixer's is that of a ".mixer.json" file. Names are checked the way every asset name is
/// (engine/content/assets.hpp): nothing outside the content folder is read.
///
/// What loads is kept for the library's lifetime; what fails is not kept, so the next request
/// reads the file again (after the file was fixed). Main thread only. Nothing here throws.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/content/assets.hpp"

namespace rg {

class AudioLibrary {
public:
    /// `content_root` is the content folder (it need not exist: every asset then reads as missing).
    explicit AudioLibrary(std::filesystem::path content_root);

    const Assets& assets() const { return assets_; }

    /// The clip of asset `name`, loaded on first use. Errors read
    /// "<file>: <reason>", `missing sound "<name>" (no .wav or .sound.json file)` when neither
    /// file is there, or the refusal of the file that is there but cannot be used (see
    /// Assets::resolve: `asset "<name>" leads outside the content folder` and the like).
    AudioClipResult clip(std::string_view name);
    /// The mixer of asset `name`, loaded on first use. Shared and mutable: group volumes set on
    /// it apply to every source that plays through it.
    AudioMixerResult mixer(std::string_view name);

    /// Keeps a clip made in code under `name`, replacing any kept one (tests, generated sounds).
    void add_clip(std::string name, AudioClipHandle clip);
    std::size_t clip_count() const { return clips_.size(); }

    /// "" if `name` could name a clip here, else why not (used when reading fields).
    static std::string check_clip_name(const Assets& assets, std::string_view name);

private:
    Assets assets_;
    std::unordered_map<std::string, AudioClipHandle> clips_;
    std::unordered_map<std::string, std::shared_ptr<AudioMixer>> mixers_;
};

}  // namespace rg
