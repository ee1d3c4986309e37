/*
 * Turns the bytes of a WAV file into a clip of float samples, or into one error that names the
 * file. read_wav walks the chunks once, front to back: a format chunk has to be parsed and checked
 * first, and the data chunk then ends the walk, so nothing after it is looked at. Later steps lean
 * on check_format: once it has passed, the frame size is not zero and decode_sample knows the
 * sample size. Sizes stated in the file are compared with the bytes really present before a
 * chunk's body is read.
 */
#include "engine/audio/wav_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace rg {

namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;

std::uint32_t read_u32(const unsigned char* p) {
    // Each byte is widened before its shift, because p[3] << 24 as a plain int would overflow for
    // bytes from 0x80 up. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t read_u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t sample_rate = 0;
    int block_align = 0;
    int bits = 0;
};

// Expects a format that passed check_format and f.bits / 8 readable bytes at p; it checks neither.
float decode_sample(const unsigned char* p, const Format& f) {
    if (f.tag == format_float) {
        float v;
        std::memcpy(&v, p, sizeof v);  // little-endian hosts only, as everywhere in the engine
        if (!std::isfinite(v)) return 0.0f;
        return std::clamp(v, -1.0f, 1.0f);
    }
    switch (f.bits) {
        // 8-bit PCM is unsigned with its middle at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(read_u16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = std::int32_t(p[0]) | std::int32_t(p[1]) << 8 | std::int32_t(p[2]) << 16;
            // Bit 23 is the sign. FF FF FF reads as 16777215, and taking off 16777216 gives -1; 00
            // 00 80 becomes -8388608, which scales to exactly -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read_u32(p))) / 2147483648.0);
    }
}

/// "" if the format is one we decode, else the reason.
std::string check_format(const Format& f) {
    if (f.tag != format_pcm && f.tag != format_float)
        return "unsupported sample format (format tag " + std::to_string(f.tag) + ")";
    if (f.channels != 1 && f.channels != 2)
        return "unsupported channel count " + std::to_string(f.channels) + " (mono or stereo only)";
    if (f.sample_rate < 8000 || f.sample_rate > 192000)
        return "sample rate " + std::to_string(f.sample_rate) + " outside 8000 to 192000";
    if (f.tag == format_pcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return "unsupported PCM sample size of " + std::to_string(f.bits) + " bits";
    if (f.tag == format_float && f.bits != 32)
        return "unsupported float sample size of " + std::to_string(f.bits) + " bits";
    // Comes after the channel and sample size checks, so a match also means at least one byte per
    // frame, and read_wav can divide by it. Stereo at 16 bits needs 2 * 16 / 8 = 4.
    if (f.block_align != f.channels * f.bits / 8)
        return "block align " + std::to_string(f.block_align) + " does not match " + std::to_string(f.channels) +
               " channel(s) of " + std::to_string(f.bits) + " bits";
    return {};
}

std::string read_fmt(const unsigned char* p, std::uint32_t size, Format& f) {
    if (size < 16) return "fmt chunk too short (" + std::to_string(size) + " bytes)";
    f.tag = read_u16(p);
    f.channels = read_u16(p + 2);
    f.sample_rate = read_u32(p + 4);
    f.block_align = read_u16(p + 12);
    f.bits = read_u16(p + 14);
    if (f.tag == format_extensible) {
        // The real format is the first two bytes of the sub-format GUID, at offset 24.
        if (size < 26) return "extensible fmt chunk too short (" + std::to_string(size) + " bytes)";
        // Replaces the wrapper tag, so check_format and decode_sample need to know only PCM and
        // float.
        f.tag = read_u16(p + 24);
    }
    return check_format(f);
}

}  // namespace

AudioClipResult read_wav(std::string_view bytes, std::string_view file) {
    AudioClipResult result;
    auto fail = [&](const std::string& reason) {
        result.error = std::string(file) + ": " + reason;
        return result;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // The length test has to come first, since the compares read up to byte 12. The size stated in
    // bytes 4 to 7 is not used: bounds come from the real length.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");

    std::optional<Format> format;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        const std::uint32_t chunk_size = read_u32(chunk + 4);
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        const std::size_t body = at + 8;
        // The loop test guarantees body <= size, so this subtraction cannot wrap, while body +
        // chunk_size could where size_t has 32 bits.
        if (chunk_size > size - body) {
            // Printable ids only, so a garbage header does not put control bytes in the log.
            const bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
            return fail((printable ? id + " chunk" : std::string("a chunk")) + " runs past the end of the file");
        }
        if (id == "fmt ") {
            Format f;
            if (auto err = read_fmt(data + body, chunk_size, f); !err.empty()) return fail(err);
            // Stored only after the checks, so a set format is one that can be decoded. A second
            // fmt chunk before the data replaces the first.
            format = f;
        } else if (id == "data") {
            if (!format) return fail("data chunk comes before the fmt chunk");
            const auto frame_bytes = static_cast<std::size_t>(format->block_align);
            // Rounds down: 10 bytes of 4-byte frames make 2 frames, and the last 2 bytes are left
            // out.
            const std::size_t frames = chunk_size / frame_bytes;
            if (frames == 0) return fail("no samples in the data chunk");
            if (frames > max_wav_frames) return fail("longer than " + std::to_string(max_wav_frames) + " frames");
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::string(file);
            clip->sample_rate = static_cast<int>(format->sample_rate);
            clip->channels = format->channels;
            const std::size_t count = frames * static_cast<std::size_t>(format->channels);
            const std::size_t sample_bytes = static_cast<std::size_t>(format->bits / 8);
            clip->samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                clip->samples[i] = decode_sample(data + body + i * sample_bytes, *format);
            result.clip = std::move(clip);
            return result;
        }
        // The pad byte is not counted in chunk_size: a 5-byte body at 20 puts the next header at
        // 26. If the file ends without its pad, at lands one past size and the loop just ends.
        at = body + chunk_size + (chunk_size & 1u);
    }
    return fail(format ? "no data chunk" : "no fmt chunk");
}

}  // namespace rg
