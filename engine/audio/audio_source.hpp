#pragma once
/// AudioSource: plays clips from a game object, flat (2-D) or placed in the world (3-D).
///
/// The calls below are cheap main-thread calls that take no lock: they record what the game
/// wants, and the AudioSystem carries it out at the end of the frame (see audio_system.hpp for
/// the timing). `is_playing` and `time` read the state as of the last frame end, with this
/// frame's calls applied on top (play() reads as playing at once).
///
/// A source that becomes active and enabled plays its clip if `play_on_awake` is set; one that
/// is disabled, deactivated or destroyed stops every sound it plays. Calls on an inactive or
/// disabled source log a warning and do nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class AudioSource : public Behaviour {
public:
    /// The clip play() plays; changing it while it plays takes effect at the next play().
    AudioClipRef clip;
    /// The mixer group the source plays through; unset: straight to the output.
    MixerGroupRef output;
    /// Linear gain [0, 1]; values outside are clamped when mixed.
    float volume = 1.0f;
    /// Playback speed and pitch together [0, 4] (1 = as recorded); the clip's length in real
    /// time is its length divided by the pitch.
    float pitch = 1.0f;
    /// [0, 1]: 0 plays flat in both ears at any distance, 1 is fully positional.
    float spatial_blend = 0.0f;
    /// Metres: full volume up to min_distance, then inverse-distance roll-off down to the
    /// volume at max_distance (see spatial_gains.hpp).
    float min_distance = 1.0f;
    float max_distance = 500.0f;
    /// The main clip starts over at its end instead of stopping (one-shots never loop).
    bool loop = false;
    /// Plays on, silently.
    bool mute = false;
    bool play_on_awake = true;

    /// Plays `clip` from the start (or from the time set by set_time), replacing the main
    /// clip if it was already playing, and ends a pause. Without a clip, logs a warning.
    void play();
    /// Plays `one_shot` once over whatever else plays, at `volume * volume_scale`. One-shots
    /// overlap freely and end on their own; stop() ends them too.
    void play_one_shot(AudioClipRef one_shot, float volume_scale = 1.0f);
    /// Ends the main clip and every one-shot; the time goes back to 0.
    void stop();
    /// Holds every sound of this source where it is; unpause() carries on.
    void pause();
    void unpause();

    /// True from play() (or play_one_shot) until every sound of the source ended or was
    /// stopped. A paused source reads false; a source held by AudioSystem::set_paused reads true.
    bool is_playing() const { return !paused_ && (main_playing_ || shots_playing_ > 0); }
    bool is_paused() const { return paused_; }
    /// Seconds into the main clip [0, clip length); 0 when it is not playing.
    double time() const { return time_; }
    /// Moves the main clip to `seconds` (clamped to the clip); before play(), sets where it starts.
    void set_time(double seconds);

    void on_enable() override;
    void on_disable() override;

    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    struct OneShotRequest {
        AudioClipHandle clip;
        float volume_scale;
    };
    bool usable(const char* call);
    std::string label() const;

    // requests, carried out at the frame's end
    bool play_requested_ = false;
    bool stop_requested_ = false;
    std::optional<double> seek_;
    std::vector<OneShotRequest> one_shot_requests_;
    // state, as of the last frame's end plus this frame's requests
    bool paused_ = false;
    bool main_playing_ = false;
    int shots_playing_ = 0;
    double time_ = 0.0;
    bool warned_no_clip_ = false;
};

}  // namespace rg
