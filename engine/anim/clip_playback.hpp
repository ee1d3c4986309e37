#pragma once
/// ClipPlayback: the running time of one clip and what each advance of it passes over.
///
/// Time runs on past the clip length (it is never wrapped), so an advance knows exactly which
/// event times it crossed: every event fires once per pass over its time, the first advance
/// after `restart` includes time 0, and a zero advance fires nothing. A looping clip samples
/// at the time within the current pass; a one-shot clip holds its last frame.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animation_clip.hpp"

namespace rg {

/// Root displacement over some span of clip time, in the root's own axes.
struct RootMotion {
    glm::vec3 position{0.0f};   ///< metres
    float yaw_degrees = 0.0f;   ///< turn about Y
};

class ClipPlayback {
public:
    /// Slack in seconds when an advance lands on an event time: frame times are floats, and
    /// 30 frames of 1/60 s must reach an event at 0.5 s.
    static constexpr double time_slack = 1e-5;
    /// Most event calls one advance makes; a tiny looping clip and a long hitch stop here.
    static constexpr std::size_t max_events_per_advance = 256;

    ClipPlayback() = default;
    explicit ClipPlayback(ClipHandle clip) { restart(std::move(clip)); }

    /// Starts `clip` (may be null: an empty state) from time 0.
    void restart(ClipHandle clip);
    /// Moves time on by `seconds` (negative taken as 0). Appends the events passed over, in time
    /// order, and adds the root displacement passed over.
    void advance(double seconds, std::vector<const ClipEvent*>& fired, RootMotion& root);

    /// Loops by the clip's own flag until told otherwise.
    void set_loop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    const AnimationClip* clip() const { return clip_.get(); }
    const ClipHandle& handle() const { return clip_; }
    /// Seconds since restart, not wrapped.
    double time() const { return time_; }
    /// Clip length in seconds (1 for an empty state).
    double length() const;
    /// Time over length: 1.5 is halfway through the second pass.
    double normalized_time() const { return time_ / length(); }
    /// Clip time to sample at: within [0, length].
    float sample_time() const;
    /// A one-shot clip that reached its end.
    bool finished() const;

private:
    RootMotion root_at(double t) const;
    ClipHandle clip_;
    double time_ = 0.0;
    bool started_ = false;
    bool loop_ = false;
};

}  // namespace rg
