#pragma once
/// AudioClip: decoded sound data, ready to mix. Clips are immutable once made and shared by
/// handle, so the mixing thread may read one while the game drops its own handle.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rg {

struct AudioClip {
    /// Asset name or file the clip came from (for messages).
    std::string name;
    /// Frames per second [8000, 192000].
    int sample_rate = 48000;
    /// 1 (mono) or 2 (stereo, interleaved left then right).
    int channels = 1;
    /// Samples in [-1, 1], `frames() * channels` of them.
    std::vector<float> samples;

    /// Number of sample frames (one sample per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// Length in seconds.
    double length() const { return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0; }
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

/// A clip, or the one message saying why it could not be made ("<file>: <reason>").
struct AudioClipResult {
    AudioClipHandle clip;
    std::string error;
    bool ok() const { return clip != nullptr; }
};

}  // namespace rg
