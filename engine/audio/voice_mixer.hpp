#pragma once
/// VoiceMixer: the playing voices and the arithmetic that turns them into output samples.
///
/// A voice plays one clip from a position with a left and a right gain; the mixer resamples
/// each clip to the output rate by linear interpolation (which is also how pitch works) and
/// sums the voices into interleaved stereo floats, clamped to [-1, 1]. A voice starts at its
/// gains at once (attacks stay sharp); later gain changes glide over `gain_glide_frames`. The class knows no game
/// objects and takes no lock: the audio system owns one and guards it with its mutex, so the
/// device thread and the main thread never use it at the same time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace rg {

/// What the main thread sets on a voice each frame.
struct VoiceSettings {
    float gain_left = 1.0f;
    float gain_right = 1.0f;
    /// Playback speed (1 = as recorded); [0, 4].
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

struct Voice {
    std::uint32_t id = 0;
    AudioClipHandle clip;
    VoiceSettings settings;
    /// Read position in clip frames (fractional between samples).
    double position = 0.0;
    /// The gains heard at the end of the last block; `mix` glides from these to the settings'
    /// gains, so a changing distance or volume does not click.
    float heard_left = 0.0f;
    float heard_right = 0.0f;
    /// The glide under way: towards which gains, by how much per frame, for how many frames.
    float glide_to_left = 0.0f, glide_to_right = 0.0f;
    float glide_step_left = 0.0f, glide_step_right = 0.0f;
    std::size_t glide_frames_left = 0;
    bool finished = false;
    /// Stopped: fading out over one glide, then finished.
    bool stopping = false;
};

/// Output frames over which a change of a voice's gains is spread (about 5 ms at 48 kHz).
inline constexpr std::size_t gain_glide_frames = 256;

class VoiceMixer {
public:
    /// `output_rate` in frames per second, > 0.
    explicit VoiceMixer(int output_rate) : output_rate_(output_rate) {}

    int output_rate() const { return output_rate_; }

    /// Starts a voice at `start_seconds` into the clip; returns its id (never 0).
    std::uint32_t start(AudioClipHandle clip, const VoiceSettings& settings, double start_seconds = 0.0);
    /// Ends a voice: it fades out over one glide (about 5 ms) so the cut does not click, and
    /// is gone at once for `find`. On the silent device (`advance`) it ends at once.
    void stop(std::uint32_t id);
    void stop_all() {
        voices_.clear();
        ids_wrapped_ = false;  // an empty list is sorted again
    }
    /// The voice, or nullptr once it was stopped (an ended one reads `finished` until removed).
    Voice* find(std::uint32_t id);
    /// Drops the voices that ended (after their owners have read that they did).
    void remove_finished();
    std::size_t voice_count() const { return voices_.size(); }

    /// While paused, `mix` writes silence and `advance` does nothing: every voice holds still.
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// Writes `frames` frames of interleaved stereo into `out` and moves every voice on.
    void mix(float* out, std::size_t frames);
    /// Moves every voice on by `frames` output frames without making sound (the silent device);
    /// gains are taken as they are set, since nothing was heard.
    void advance(std::size_t frames);

private:
    /// Clip frames one output frame moves a voice by.
    double step_of(const Voice& v) const;
    /// Wraps or ends a voice whose position passed the clip's end.
    static void settle_end(Voice& v);

    int output_rate_;
    bool paused_ = false;
    std::uint32_t next_id_ = 1;
    bool ids_wrapped_ = false;  ///< ids no longer rise along `voices_`
    std::vector<Voice> voices_;
};

}  // namespace rg
