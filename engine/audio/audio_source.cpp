/*
 * Turns game calls on a sound source into recorded requests and keeps a provisional state that
 * reads correctly at once. Nothing here touches a voice: AudioSystem takes the requests in
 * end_frame and then overwrites the playing flags and time with what the mixer reports. Enabling
 * registers the source with the system, and disabling removes it and wipes requests and state.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

std::string AudioSource::label() const { return "AudioSource on '" + game_object().name() + "'"; }

// An unattached source fails without a message, because label() needs the game object.
bool AudioSource::usable(const char* call) {
    if (!attached() || !is_active_and_enabled()) {
        if (attached()) engine().log().warning(label() + ": " + call + " on an inactive or disabled source does nothing");
        return false;
    }
    if (!engine().system<AudioSystem>()) {
        engine().log().warning(label() + ": " + call + " without an AudioSystem does nothing");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!usable("play()")) return;
    if (!engine().system<AudioSystem>()->resolve_clip(clip, label())) {
        // A failed clip was already reported by resolve_clip(), so only a clip that was never set
        // is warned about, once per source.
        if (!warned_no_clip_ && !clip.failed) engine().log().warning(label() + ": play() without a clip");
        warned_no_clip_ = true;
        return;
    }
    // An earlier stop() in the same frame stays recorded; the system carries out the stop first,
    // so the new play survives it.
    play_requested_ = true;
    paused_ = false;
    main_playing_ = true;
    time_ = seek_.value_or(0.0);
}

void AudioSource::play_one_shot(AudioClipRef one_shot, float volume_scale) {
    if (!usable("play_one_shot()")) return;
    if (!engine().system<AudioSystem>()->resolve_clip(one_shot, label())) {
        if (!one_shot.failed) engine().log().warning(label() + ": play_one_shot() without a clip");
        return;
    }
    // NaN is tested first because it must become silence; negative scales also become 0, but there
    // is no upper limit.
    one_shot_requests_.push_back({one_shot.clip, std::isnan(volume_scale) ? 0.0f : std::max(0.0f, volume_scale)});
    ++shots_playing_;
}

void AudioSource::stop() {
    stop_requested_ = true;
    // Cancels a play() made earlier this frame, which would otherwise start after the stop.
    play_requested_ = false;
    seek_.reset();
    one_shot_requests_.clear();
    paused_ = false;
    main_playing_ = false;
    shots_playing_ = 0;
    time_ = 0.0;
}

void AudioSource::pause() { paused_ = true; }
void AudioSource::unpause() { paused_ = false; }

void AudioSource::set_time(double seconds) {
    // The clip is loaded now because clamping needs its length, even before the first play().
    if (attached() && clip.set() && !clip.clip)
        if (auto* system = engine().system<AudioSystem>()) system->resolve_clip(clip, label());
    const double length = clip.clip ? clip.clip->length() : 0.0;
    seconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length);
    seek_ = seconds;
    if (main_playing_) time_ = seconds;
}

void AudioSource::on_enable() {
    auto* system = engine().system<AudioSystem>();
    if (!system) return;
    system->add(*this);
    if (play_on_awake && clip.set()) play();
}

void AudioSource::on_disable() {
    if (auto* system = engine().system<AudioSystem>()) system->remove(*this);
    play_requested_ = stop_requested_ = false;
    seek_.reset();
    one_shot_requests_.clear();
    paused_ = main_playing_ = false;
    shots_playing_ = 0;
    time_ = 0.0;
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).doc("asset name of a .wav or .sound.json file");
    t.field("output", &AudioSource::output).doc("{\"mixer\": asset, \"group\": name}");
    t.field("volume", &AudioSource::volume).range(0, 1).units("linear gain");
    t.field("pitch", &AudioSource::pitch).range(0, 4).units("speed factor");
    t.field("spatial_blend", &AudioSource::spatial_blend).range(0, 1).doc("0 = 2-D, 1 = 3-D");
    t.field("min_distance", &AudioSource::min_distance).min(0).units("metres");
    t.field("max_distance", &AudioSource::max_distance).min(0).units("metres");
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("play_on_awake", &AudioSource::play_on_awake);
}

}  // namespace rg
