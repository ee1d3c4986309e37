#pragma once
/// ClipPlayer: plays one clip at a time on its object, with no state machine (popups, banners,
/// fades). Clips are added by name; `play` starts one from its beginning.
///
/// Each frame (in the AnimationSystem's pass) the clip advances by scaled time times `speed`,
/// its pose is written and its events are called. A one-shot clip stops after writing its last
/// frame; a looping one plays until stopped. Stopping leaves the properties where they are.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated.hpp"
#include "engine/anim/asset_fields.hpp"
#include "engine/anim/clip_playback.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class ClipPlayer : public Animated {
public:
    /// Multiplier of clip time [Limit: >= 0].
    float speed = 1.0f;
    /// Clip to play when the behaviour starts ("" for none).
    std::string autoplay;

    /// Adds (or replaces, by name) a clip this player can play.
    void add_clip(ClipHandle clip);
    /// Starts the named clip from time 0; an unknown name logs one warning per name and stops.
    void play(std::string_view clip_name);
    /// Starts the named clip; `loop` overrides the clip's own loop flag.
    void play(std::string_view clip_name, bool loop);
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    /// Name of the clip playing or last played ("" if none).
    const std::string& clip_name() const { return current_name_; }
    /// Seconds of clip time since the clip started.
    double time() const { return playback_.time(); }

    void start() override;
    void advance(float seconds) override;

    static void describe(TypeBuilder<ClipPlayer>& t);

private:
    std::string_view kind() const override { return "ClipPlayer"; }
    void Play(std::string name) { play(name); }
    void Stop() { stop(); }
    std::vector<ClipHandle> clips_;
    ClipPlayback playback_;
    std::string current_name_;
    bool playing_ = false;
    int binding_ = -1;  ///< the writer's binding of the clip last sampled
    PoseBuffer pose_;
};

}  // namespace rg
