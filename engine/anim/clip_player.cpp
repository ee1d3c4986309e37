/*
 * Holds clips by name and drives one of them on the object. Starting a clip resets the playback;
 * each advance then moves its clock, samples the clip into a pose, writes the pose and calls the
 * events last, so handlers see the object already posed. Handlers may call back into play or stop,
 * which is why the end of a clip is judged with values taken before they run.
 */
#include "engine/anim/clip_player.hpp"

#include "engine/anim/asset_fields_codec.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

void ClipPlayer::add_clip(ClipHandle clip) {
    if (!clip) return;
    for (auto& c : clips_)
        if (c && c->name == clip->name) {
            // The playback has its own handle, so a clip that is running goes on with the old
            // asset until it is next played.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

void ClipPlayer::play(std::string_view clip_name) {
    for (const auto& c : clips_)
        if (c && c->name == clip_name) {
            play(clip_name, c->loop);
            return;
        }
    // No clip matched, so the other overload takes its warning path and the loop value is not
    // used.
    play(clip_name, false);
}

void ClipPlayer::play(std::string_view clip_name, bool loop) {
    for (const auto& c : clips_)
        if (c && c->name == clip_name) {
            playback_.restart(c);
            playback_.set_loop(loop);
            current_name_ = c->name;
            playing_ = true;
            return;
        }
    playing_ = false;
    warn_once("clip " + std::string(clip_name), label() + ": no clip '" + std::string(clip_name) + "'");
}

void ClipPlayer::start() {
    if (!autoplay.empty()) play(autoplay);
}

void ClipPlayer::advance(float seconds) {
    if (!playing_) return;
    const ClipHandle keep = playback_.handle();  // a handler may play another clip
    std::vector<const ClipEvent*> fired;
    RootMotion ignored;
    // A negative speed counts as 0, which holds the clip at its current time.
    playback_.advance(double(seconds) * std::max(0.0f, speed), fired, ignored);
    PoseWriter& w = writer();
    // The binding is reused from frame to frame and renewed only when the clip differs from the
    // one it was made for.
    if (binding_ < 0 || &w.bound_clip(binding_) != keep.get()) binding_ = w.bind(keep);
    w.clear(pose_);
    w.sample(binding_, playback_.sample_time(), pose_);
    w.apply(pose_);
    // Handle and name alone would miss a handler that restarts this same clip. finished() is
    // therefore asked again after the events: the restarted clip is back at time 0 and keeps
    // playing.
    const bool done = playback_.finished();
    const std::string name = current_name_;
    fire(fired);
    // Stop unless an event handler started something new meanwhile.
    if (done && playback_.handle() == keep && current_name_ == name && playback_.finished()) playing_ = false;
}

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& t) {
    t.field("speed", &ClipPlayer::speed).min(0).doc("multiplier of clip time");
    t.field("autoplay", &ClipPlayer::autoplay).doc("clip to play when the behaviour starts");
    t.field("clips", &ClipPlayer::clips_).doc("the clips this player knows by name; clones share them");
    t.method("Play", &ClipPlayer::Play);
    t.method("Stop", &ClipPlayer::Stop);
}

}  // namespace rg
