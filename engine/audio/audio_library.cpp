#include "engine/audio/audio_library.hpp"

#include "engine/audio/sound_description.hpp"
#include "engine/audio/wav_reader.hpp"

namespace rg {

namespace {
std::string missing_sound(std::string_view name) {
    return "missing sound \"" + std::string(name) + "\" (no .wav or .sound.json file)";
}
}  // namespace

AudioLibrary::AudioLibrary(std::filesystem::path content_root) : assets_(std::move(content_root)) {}

std::string AudioLibrary::check_clip_name(const Assets& assets, std::string_view name) {
    if (auto err = Assets::check_name(name); !err.empty()) return err;
    if (assets.resolve(name, ".wav").ok() || assets.resolve(name, ".sound.json").ok()) return {};
    return missing_sound(name);
}

AudioClipResult AudioLibrary::clip(std::string_view name) {
    if (auto it = clips_.find(std::string(name)); it != clips_.end()) return {it->second, {}};
    AudioClipResult result;
    if (auto err = Assets::check_name(name); !err.empty()) {
        result.error = err;
        return result;
    }
    const AssetPath wav = assets_.resolve(name, ".wav");
    const AssetPath description = wav.ok() ? AssetPath{} : assets_.resolve(name, ".sound.json");
    const AssetPath& file = wav.ok() ? wav : description;
    if (!file.ok()) {
        result.error = missing_sound(name);
        return result;
    }
    std::string bytes, error;
    if (!Assets::read_file(file.path, bytes, error)) {
        result.error = file.display + ": " + error;
        return result;
    }
    result = wav.ok() ? read_wav(bytes, file.display) : synthesize_sound(bytes, file.display);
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

void AudioLibrary::add_clip(std::string name, AudioClipHandle clip) { clips_[std::move(name)] = std::move(clip); }

}  // namespace rg
