// Feeds arbitrary bytes to the WAV reader, the sound-description synthesizer and the mixer
// reader. Whatever is accepted must be a clip the mixer can play: one or two channels, a sane
// rate, finite samples in [-1, 1]; whatever is refused must say so, file name first.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/audio/voice_mixer.hpp"
#include "engine/audio/wav_reader.hpp"

namespace {

void check(const rg::AudioClipResult& r, std::string_view file) {
    if (!r.ok()) {
        if (r.error.rfind(file, 0) != 0) std::abort();
        return;
    }
    const rg::AudioClip& clip = *r.clip;
    if (clip.channels != 1 && clip.channels != 2) std::abort();
    if (clip.sample_rate < 8000 || clip.sample_rate > 192000) std::abort();
    if (clip.frames() == 0 || clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) std::abort();
    for (float s : clip.samples)
        if (!std::isfinite(s) || s < -1.0f || s > 1.0f) std::abort();
    // A short burst through the mixer, looping, at an odd pitch, past the clip's end.
    rg::VoiceMixer mixer(48000);
    rg::VoiceSettings settings;
    settings.loop = true;
    settings.pitch = 1.7f;
    mixer.start(r.clip, settings);
    mixer.start(r.clip, {}, clip.length() * 0.999);
    std::vector<float> out(2 * 256);
    mixer.mix(out.data(), 256);
    for (float s : out)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) std::abort();
    mixer.advance(clip.frames() * 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(rg::read_wav(bytes, "fuzz.wav"), "fuzz.wav");
    check(rg::synthesize_sound(bytes, "fuzz.sound.json"), "fuzz.sound.json");
    rg::AudioMixerResult mixer = rg::parse_audio_mixer(bytes, "fuzz.mixer.json");
    if (mixer.ok()) {
        if (!mixer.mixer->root() || mixer.mixer->root()->parent()) std::abort();
    } else if (mixer.error.rfind("fuzz.mixer.json", 0) != 0) {
        std::abort();
    }
    return 0;
}
