/*
 * Keeps an unwrapped clock for one clip and works out what lies between the old and the new time.
 * Each advance moves the clock, collects the events inside that window and adds the root
 * displacement across it. Sampling is separate: sample_time folds the clock into the clip without
 * changing it.
 */
#include "engine/anim/clip_playback.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rg {

void ClipPlayback::restart(ClipHandle clip) {
    clip_ = std::move(clip);
    time_ = 0.0;
    started_ = false;
    // A null clip gives false here, so an empty state neither loops nor, by the test in finished,
    // ends.
    loop_ = clip_ && clip_->loop;
}

double ClipPlayback::length() const {
    // Zero, negative and non-finite lengths count as 1 second, because other methods divide by the
    // result.
    return clip_ && clip_->length > 0.0f && std::isfinite(clip_->length) ? double(clip_->length) : 1.0;
}

float ClipPlayback::sample_time() const {
    const double len = length();
    if (!clip_ || !loop_) return static_cast<float>(std::min(time_, len));
    // Within slack of a pass end, a loop shows the end frame rather than jumping to the start.
    double r = std::fmod(time_, len);
    if (time_ > 0.0 && len - r < time_slack) r = len;
    return static_cast<float>(r);
}

bool ClipPlayback::finished() const { return clip_ && !loop_ && time_ + time_slack >= length(); }

RootMotion ClipPlayback::root_at(double t) const {
    const RootMotionCurves& rm = clip_->root_motion;
    auto value = [](const std::optional<AnimationCurve>& c, double at) {
        return c ? double(c->evaluate(static_cast<float>(at))) : 0.0;
    };
    const double len = length();
    double passes = 0.0, within = std::min(t, len);
    if (loop_) {
        // With length 1 and t = 2.5 this gives 2 passes and 0.5 within. A curve running from 0 to
        // 3 then totals 2 * 3 plus its value at 0.5.
        passes = std::floor(t / len);
        within = t - passes * len;
    }
    // Whole passes add the displacement of one pass each.
    auto total = [&](const std::optional<AnimationCurve>& c) {
        return passes * (value(c, len) - value(c, 0.0)) + value(c, within);
    };
    RootMotion m;
    m.position = glm::vec3(float(total(rm.position_x)), float(total(rm.position_y)), float(total(rm.position_z)));
    m.yaw_degrees = float(total(rm.rotation_y));
    return m;
}

void ClipPlayback::advance(double seconds, std::vector<const ClipEvent*>& fired, RootMotion& root) {
    // The negated comparison catches NaN as well as zero and negative values.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    const double from = time_;
    const double to = time_ + seconds;
    // Before the first advance nothing has fired, so time 0 itself is still ahead.
    const double after = started_ ? from + time_slack : -1.0;
    const double upto = to + time_slack;
    started_ = true;
    time_ = to;
    // The clock has already moved, so normalized time also runs on in an empty state.
    if (!clip_) return;

    if (!clip_->events.empty() && upto > after) {
        const double len = length();
        std::vector<std::pair<double, const ClipEvent*>> due;
        for (const ClipEvent& e : clip_->events) {
            const double at = e.time;
            if (!loop_) {
                if (at > after && at <= upto) due.emplace_back(at, &e);
                continue;
            }
            // First pass whose event time may lie in the window. With length 1, an event at 0.25
            // and after = 2.25001, the floor gives 2; 2.25 is not past `after`, so the nudge moves
            // to pass 3 and time 3.25.
            double pass = std::max(0.0, std::floor((after - at) / len));
            // Bounded: with a tiny length and a long run, pass + 1 can round back to pass.
            for (int nudge = 0; nudge < 4 && at + pass * len <= after; ++nudge) pass += 1.0;
            if (at + pass * len <= after) continue;
            for (std::size_t n = 0; n < max_events_per_advance && at + pass * len <= upto; ++n, pass += 1.0)
                due.emplace_back(at + pass * len, &e);
        }
        // The events were gathered one by one, each with all its passes, so they need merging by
        // time. Being stable, the sort keeps clip order for equal times, and cutting afterwards
        // keeps the earliest calls.
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (due.size() > max_events_per_advance) due.resize(max_events_per_advance);
        for (const auto& d : due) fired.push_back(d.second);
    }

    if (clip_->root_motion.any() && to > from) {
        const RootMotion a = root_at(from), b = root_at(to);
        // The curve's starting value is in both totals and cancels out, leaving only the movement.
        root.position += b.position - a.position;
        root.yaw_degrees += b.yaw_degrees - a.yaw_degrees;
    }
}

}  // namespace rg
