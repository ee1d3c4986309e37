/*
 * Finds, reads and decodes clips and mixers, keeping the successes by name. A request tries the
 * kept entries first, then resolves the file, reads its bytes and parses them, and the first step
 * that fails puts its message in the result.
 */
#include "engine/audio/audio_library.hpp"

#include "engine/audio/sound_description.hpp"
#include "engine/audio/wav_reader.hpp"

namespace rg {

namespace {
std::string missing_sound(std::string_view name) {
    return "missing sound \"" + std::string(name) + "\" (no .wav or .sound.json file)";
}

struct ClipFile {
    AssetPath file;
    bool wav = false;
};

/// The clip's file: the ".wav" if there is one, else the description. A file that is there but
/// refused (outside the folder, not a regular file) is reported for what it is, not as missing.
ClipFile find_clip_file(const Assets& assets, std::string_view name) {
    AssetPath wav = assets.resolve(name, ".wav");
    // A ".wav" that exists but was refused also returns here, so its error is reported and the
    // description is not tried.
    if (!wav.missing) return {std::move(wav), true};
    AssetPath description = assets.resolve(name, ".sound.json");
    // The resolver was asked about one extension only, so its message is replaced by one that
    // names both.
    if (description.missing) description.error = missing_sound(name);
    return {std::move(description), false};
}

}  // namespace

AudioLibrary::AudioLibrary(std::filesystem::path content_root) : assets_(std::move(content_root)) {}

// Shares find_clip_file with clip(), so both pick the same file. The contents are not decoded
// here, so a damaged file can pass.
std::string AudioLibrary::check_clip_name(const Assets& assets, std::string_view name) {
    if (auto err = Assets::check_name(name); !err.empty()) return err;
    return find_clip_file(assets, name).file.error;
}

AudioClipResult AudioLibrary::clip(std::string_view name) {
    // Comes before the name check and the file search, so a clip kept by add_clip needs no file.
    if (auto it = clips_.find(std::string(name)); it != clips_.end()) return {it->second, {}};
    AudioClipResult result;
    if (auto err = Assets::check_name(name); !err.empty()) {
        result.error = err;
        return result;
    }
    const auto [file, is_wav] = find_clip_file(assets_, name);
    if (!file.ok()) {
        result.error = file.error;
        return result;
    }
    std::string bytes, error;
    if (!Assets::read_file(file.path, bytes, error)) {
        result.error = file.display + ": " + error;
        return result;
    }
    result = is_wav ? read_wav(bytes, file.display) : synthesize_sound(bytes, file.display);
    if (result.ok()) clips_.emplace(std::string(name), result.clip);
    return result;
}

AudioMixerResult AudioLibrary::mixer(std::string_view name) {
    if (auto it = mixers_.find(std::string(name)); it != mixers_.end()) return {it->second, {}};
    AudioMixerResult result;
    const AssetPath file = assets_.resolve(name, ".mixer.json");
    if (!file.ok()) {
        result.error = file.error;
        return result;
    }
    std::string text, error;
    if (!Assets::read_file(file.path, text, error)) {
        result.error = file.display + ": " + error;
        return result;
    }
    result = parse_audio_mixer(text, file.display);
    if (result.ok()) mixers_.emplace(std::string(name), result.mixer);
    return result;
}

// Replacing an entry leaves handles already given out on the old clip.
void AudioLibrary::add_clip(std::string name, AudioClipHandle clip) { clips_[std::move(name)] = std::move(clip); }

}  // namespace rg
