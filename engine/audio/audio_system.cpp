/*
 * Carries out the requests of all tracked sources once per frame and owns the mixer that the
 * device callback shares. In end_frame, gather() collects requests and settings without the lock,
 * then apply() and read_back() work on the voices under one lock, and write_back() updates the
 * sources after it is released. With a real device the callback moves the voices on; without one,
 * end_frame advances them by the frame's unscaled time. Voices of removed sources wait in a list
 * of orphans until the next end_frame stops them.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sdl_audio_device.hpp"
#include "engine/audio/spatial_gains.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/time/time.hpp"

namespace rg {

// Holds pointers into sources_, so that vector must not grow or shrink between gather() and
// write_back().
struct AudioSystem::SourceFrame {
    Tracked* tracked = nullptr;
    AudioSource* source = nullptr;
    bool stop = false;
    AudioClipHandle play_clip;  // set: (re)start the main clip
    std::optional<double> seek;
    std::vector<AudioSource::OneShotRequest> one_shots;
    VoiceSettings main;  // the one-shots get the same, without loop and with their own scale
    // read back
    bool main_alive = false;
    double main_time = 0.0;
};

AudioSystem::AudioSystem(Engine& engine, AudioDeviceChoice choice, std::filesystem::path content_root)
    : engine_(engine), library_(std::move(content_root)) {
    open_device(choice);
}

AudioSystem::~AudioSystem() {
    // After close() no callback can run, so the shared mixer can be destroyed.
    if (device_) device_->close();
}

void AudioSystem::open_device(AudioDeviceChoice choice) {
    std::string why_silent;
    if (choice == AudioDeviceChoice::automatic) {
        auto device = std::make_unique<SdlAudioDevice>();
        why_silent = device->open(&AudioSystem::fill, &shared_);
        if (why_silent.empty()) {
            output_rate_ = device->rate();
            device_name_ = device->driver();
            device_ = std::move(device);
        }
    }
    // The mixer needs the rate the device settled on, so it is created after opening. SDL opens
    // devices paused, so fill() cannot run on the empty optional before start() below.
    shared_.mixer.emplace(output_rate_);
    // One line either way: what plays the sound, and why it is the silent device if it is.
    const std::string format = "stereo at " + std::to_string(output_rate_) + " Hz";
    if (device_) {
        engine_.log().info("Audio: opened the SDL '" + device_name_ + "' driver, " + format);
        device_->start();
    } else if (why_silent.empty()) {
        engine_.log().info("Audio: using the silent device, " + format);
    } else {
        engine_.log().info("Audio: using the silent device, " + format + " (no SDL device: " + why_silent + ")");
    }
}

// Runs on the device's thread, so it is handed only the shared mixer and its mutex, not the
// system. The lock is held for the whole block, which is why end_frame keeps its own locked part
// short.
void AudioSystem::fill(void* shared, float* out, std::size_t frames) {
    auto* s = static_cast<Shared*>(shared);
    std::lock_guard lock(s->mutex);
    s->mixer->mix(out, frames);
}

void AudioSystem::set_paused(bool paused) {
    paused_ = paused;
    // The flag above is the main thread's own copy, so paused() needs no lock; the mixer's copy
    // does.
    std::lock_guard lock(shared_.mutex);
    shared_.mixer->set_paused(paused);
}

void AudioSystem::mix(float* out, std::size_t frames) {
    std::lock_guard lock(shared_.mutex);
    shared_.mixer->mix(out, frames);
}

std::size_t AudioSystem::voice_count() {
    std::lock_guard lock(shared_.mutex);
    return shared_.mixer->voice_count();
}

// --- membership ---

void AudioSystem::add(AudioSource& source) {
    // A second entry for the same source would give it a second set of voices to track.
    for (const Tracked& t : sources_)
        if (t.source.get() == &source) return;
    sources_.push_back(Tracked{Ref<AudioSource>(source), 0, {}});
}

void AudioSystem::remove(AudioSource& source) {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (it->source.get() != &source) continue;
        // Voice id 0 means no main voice. Ids are queued rather than stopped here, so disabling a
        // source does not take the lock.
        if (it->main_voice) orphaned_voices_.push_back(it->main_voice);
        for (const auto& shot : it->shots) orphaned_voices_.push_back(shot.voice);
        sources_.erase(it);
        return;
    }
}

void AudioSystem::add(AudioListener& listener) {
    for (const auto& l : listeners_)
        if (l.get() == &listener) return;
    listeners_.emplace_back(listener);
    if (listeners_.size() > 1 && !warned_two_listeners_) {
        warned_two_listeners_ = true;
        engine_.log().warning("Audio: more than one AudioListener is active; hearing through the first");
    }
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

// The listener registered earliest among those still alive is used; when it goes, the next one
// takes over.
AudioListener* AudioSystem::current_listener() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    return listeners_.empty() ? nullptr : listeners_.front().get();
}

// --- assets ---

bool AudioSystem::resolve_clip(AudioClipRef& ref, const std::string& who) {
    if (ref.clip) return true;
    // The failed flag stops later calls on the same ref from loading again and repeating the
    // error.
    if (ref.asset.empty() || ref.failed) return false;
    AudioClipResult loaded = library_.clip(ref.asset);
    if (!loaded.ok()) {
        ref.failed = true;
        engine_.log().error(who + ": " + loaded.error);
        return false;
    }
    ref.clip = loaded.clip;
    return true;
}

float AudioSystem::group_gain(AudioSource& source) {
    MixerGroupRef& out = source.output;
    // Looked up once and then cached in the source's output; a failure is remembered too, and the
    // source plays at gain 1 from then on.
    if (!out.group && !out.mixer_asset.empty() && !out.failed) {
        AudioMixerResult loaded = library_.mixer(out.mixer_asset);
        const AudioMixerGroup* group = loaded.ok() ? loaded.mixer->find_group(out.group_name) : nullptr;
        if (!loaded.ok()) {
            engine_.log().error(source.label() + ": " + loaded.error);
        } else if (!group) {
            engine_.log().error(source.label() + ": mixer \"" + out.mixer_asset + "\" has no group \"" +
                                out.group_name + "\"");
        }
        out.failed = group == nullptr;
        // The group pointer leads into this mixer, so the two are stored together.
        out.mixer = loaded.mixer;
        out.group = group;
    }
    // Worked out anew each frame, so a volume changed on the group or one of its parents reaches
    // the voices at the next frame end.
    return out.group ? out.group->effective_gain() : 1.0f;
}

// --- the frame ---

std::size_t AudioSystem::silent_frames_due() {
    // The fraction is carried over so that no time is lost: at 144 frames per second and 48000 Hz
    // a frame is worth 333.33 samples per channel, and three frames yield 333, 333 and 334.
    silent_carry_ += static_cast<double>(engine_.time().unscaled_delta_time()) * output_rate_;
    // Frame times such as 1/60 s arrive as floats; the slack keeps 800.0000x from losing a frame.
    const double due = std::floor(silent_carry_ + 1e-3);
    silent_carry_ = std::max(0.0, silent_carry_ - due);
    return static_cast<std::size_t>(due);
}


// Empties the source's requests into a SourceFrame, so each is carried out once, and works out its
// voice settings. Asset loading and logging happen here, before the lock, so they cannot hold up
// the device's thread.
AudioSystem::SourceFrame AudioSystem::gather(Tracked& t) {
    AudioSource& s = *t.source;
    SourceFrame f;
    f.tracked = &t;
    f.source = &s;
    f.stop = s.stop_requested_;
    if (s.play_requested_) f.play_clip = s.clip.clip;
    f.seek = s.seek_;
    if (!s.play_requested_ && !s.main_playing_) f.seek.reset();  // kept for the next play()
    else s.seek_.reset();
    f.one_shots = std::move(s.one_shot_requests_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    s.one_shot_requests_.clear();
    s.stop_requested_ = s.play_requested_ = false;

    SpatialInput in;
    in.source_position = s.transform().position();
    in.spatial_blend = s.spatial_blend;
    in.min_distance = s.min_distance;
    in.max_distance = s.max_distance;
    if (AudioListener* listener = current_listener()) {
        in.listener_position = listener->transform().position();
        in.listener_right = listener->transform().right();
    } else if (in.spatial_blend > 0.0f) {
        // Without a listener there is no position to hear from, so the blend is forced to flat for
        // this frame only; the source's own field is untouched.
        in.spatial_blend = 0.0f;
        if (!warned_no_listener_) engine_.log().warning("Audio: no active AudioListener; positional sounds play flat");
        warned_no_listener_ = true;
    }
    const StereoGains pan = spatial_gains(in);
    // NaN would pass through clamp unchanged and spoil the mix, so it becomes silence.
    const float volume = s.mute || std::isnan(s.volume) ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    const float gain = volume * group_gain(s);
    // With volume 0.5, group gain 0.5 and a left pan of 0.8, the left gain is 0.2.
    f.main.gain_left = gain * pan.left;
    f.main.gain_right = gain * pan.right;
    f.main.pitch = s.pitch;
    f.main.loop = s.loop;
    f.main.paused = s.paused_;
    return f;
}

// The order matters: stopping first lets a play or one-shot requested after stop() in the same
// frame survive. Settings are written last, so they reach new and old voices alike. The caller
// holds the lock.
void AudioSystem::apply(SourceFrame& f, VoiceMixer& mixer) {
    Tracked& t = *f.tracked;
    if (f.stop) {
        if (t.main_voice) mixer.stop(t.main_voice);
        for (const auto& shot : t.shots) mixer.stop(shot.voice);
        t.main_voice = 0;
        t.shots.clear();
    }
    if (f.play_clip) {
        if (t.main_voice) mixer.stop(t.main_voice);
        t.main_voice = mixer.start(f.play_clip, f.main, f.seek.value_or(0.0));
    } else if (f.seek && t.main_voice) {
        // Positions count the clip's own samples per channel, so 0.5 s into a 44100 Hz clip is
        // 22050.
        if (Voice* v = mixer.find(t.main_voice)) v->position = *f.seek * v->clip->sample_rate;
    }
    VoiceSettings shot_settings = f.main;
    shot_settings.loop = false;
    // New shots start without their scale; the loop below applies it under the same lock, before
    // the callback can mix them.
    for (const auto& request : f.one_shots) t.shots.push_back({mixer.start(request.clip, shot_settings), request.volume_scale});
    if (Voice* v = t.main_voice ? mixer.find(t.main_voice) : nullptr) v->settings = f.main;
    for (const auto& shot : t.shots) {
        Voice* v = mixer.find(shot.voice);
        if (!v) continue;
        // Starts from the unscaled settings every frame, so the scale does not build up: gain 0.8
        // with scale 0.5 stays 0.4.
        v->settings = shot_settings;
        v->settings.gain_left *= shot.volume_scale;
        v->settings.gain_right *= shot.volume_scale;
    }
}

// Must run before remove_finished(). Ids of ended voices are dropped here, so later frames no
// longer address them.
void AudioSystem::read_back(SourceFrame& f, VoiceMixer& mixer) {
    Tracked& t = *f.tracked;
    if (t.main_voice) {
        const Voice* v = mixer.find(t.main_voice);
        if (!v || v->finished) t.main_voice = 0;
        else f.main_time = v->position / v->clip->sample_rate;
    }
    f.main_alive = t.main_voice != 0;
    std::erase_if(t.shots, [&](const Tracked::Shot& shot) {
        const Voice* v = mixer.find(shot.voice);
        return !v || v->finished;
    });
}

// Replaces the guesses made by play() and play_one_shot() with the mixer's real state.
void AudioSystem::write_back(const SourceFrame& f) {
    AudioSource& s = *f.source;
    s.main_playing_ = f.main_alive;
    s.time_ = f.main_alive ? f.main_time : 0.0;
    s.shots_playing_ = static_cast<int>(f.tracked->shots.size());
}

void AudioSystem::end_frame() {
    const std::size_t frames = device_ ? 0 : silent_frames_due();
    // A source that vanished without on_disable (it cannot, but its voices must not outlive it).
    for (Tracked& t : sources_) {
        if (t.source) continue;
        if (t.main_voice) orphaned_voices_.push_back(t.main_voice);
        for (const auto& shot : t.shots) orphaned_voices_.push_back(shot.voice);
    }
    std::erase_if(sources_, [](const Tracked& t) { return !t.source; });
    frame_.clear();
    // Gathered only after the erase above, which may move entries and would leave the stored
    // pointers wrong.
    for (Tracked& t : sources_) frame_.push_back(gather(t));
    {
        std::lock_guard lock(shared_.mutex);
        VoiceMixer& mixer = *shared_.mixer;
        for (std::uint32_t id : orphaned_voices_) mixer.stop(id);
        for (SourceFrame& f : frame_) apply(f, mixer);
        // Comes after apply(), so a sound started this frame is credited with the whole frame, and
        // before read_back(), so an ending is noticed on the frame it happens.
        if (!device_) mixer.advance(frames);
        for (SourceFrame& f : frame_) read_back(f, mixer);
        mixer.remove_finished();
    }
    orphaned_voices_.clear();
    for (const SourceFrame& f : frame_) write_back(f);
    // Dropped outside the lock: the last handle to a clip may free its samples.
    frame_.clear();
}

}  // namespace rg
