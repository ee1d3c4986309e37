#pragma once
// Helpers for the audio tests: WAV bytes made in memory, a scratch content folder, and an
// engine with the audio system on the silent device.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"

namespace rg::test {

inline void put_u16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void put_u32(std::string& s, std::uint32_t v) {
    put_u16(s, v & 0xffff);
    put_u16(s, v >> 16);
}

/// A WAV file: `format_tag` 1 (PCM) or 3 (float); `data` is the raw sample bytes.
inline std::string wav_bytes(int format_tag, int channels, int rate, int bits, const std::string& data) {
    std::string fmt;
    put_u16(fmt, static_cast<std::uint32_t>(format_tag));
    put_u16(fmt, static_cast<std::uint32_t>(channels));
    put_u32(fmt, static_cast<std::uint32_t>(rate));
    put_u32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put_u16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
    put_u16(fmt, static_cast<std::uint32_t>(bits));
    std::string body = "WAVE";
    body += "fmt ";
    put_u32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    put_u32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    if (data.size() % 2) body.push_back('\0');
    std::string out = "RIFF";
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

/// 16-bit mono PCM of `frames` frames, every sample `value`.
inline std::string wav_16bit_mono(int rate, std::size_t frames, std::int16_t value = 0) {
    std::string data;
    for (std::size_t i = 0; i < frames; ++i) put_u16(data, static_cast<std::uint16_t>(value));
    return wav_bytes(1, 1, rate, 16, data);
}

/// A clip of `seconds` at `rate`, every sample `value` (mono).
inline AudioClipHandle constant_clip(double seconds, float value = 0.5f, int rate = 48000, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<std::size_t>(seconds * rate + 0.5) * static_cast<std::size_t>(channels), value);
    return clip;
}

/// A content folder of its own under the system's temp directory, removed afterwards.
class ScratchContent {
public:
    ScratchContent() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("rg_audio_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "sounds");
    }
    ~ScratchContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path root_;
};

/// A fresh engine with the audio system on the silent device over a scratch content folder.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(engine.add_system<AudioSystem>(engine, AudioDeviceChoice::silent, content.root())) {
        register_audio_types(engine.types());
    }

    AudioSource& make_source(AudioClipHandle clip, const std::string& name = "Speaker") {
        GameObject& object = engine.world().create(name);
        auto& source = object.add<AudioSource>();
        source.play_on_awake = false;
        source.clip = std::move(clip);
        return source;
    }
    /// Renders one block and returns the left and right sample of its first frame.
    std::pair<float, float> first_frame() {
        std::vector<float> out(64 * 2);
        audio.mix(out.data(), 64);
        return {out[0], out[1]};
    }

    ScratchContent content;
    Engine engine;
    AudioSystem& audio;
};

}  // namespace rg::test
