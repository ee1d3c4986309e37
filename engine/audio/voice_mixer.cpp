/*
 * Keeps the list of playing voices and moves each through its clip, either adding its samples to
 * the output (mix) or only keeping time (advance). Both step a voice by step_of and let settle_end
 * wrap or finish it. In mix, changed gains are approached by a glide, and stop uses that same
 * glide by setting the gains to 0. Voices that end are only marked finished and stay in the list
 * until remove_finished or stop_all drops them.
 */
#include "engine/audio/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {
/// Rounding slack in clip frames: sums of many small steps must still reach the clip's end.
constexpr double end_slack = 1e-6;
}  // namespace

std::uint32_t VoiceMixer::start(AudioClipHandle clip, const VoiceSettings& settings, double start_seconds) {
    Voice v;
    v.id = next_id_++;
    // 0 is never given out, so the wrapped counter skips it; from then on the list may be
    // unsorted, which find has to know.
    if (next_id_ == 0) {
        next_id_ = 1;
        ids_wrapped_ = true;
    }
    v.settings = settings;
    v.heard_left = v.glide_to_left = settings.gain_left;
    v.heard_right = v.glide_to_right = settings.gain_right;
    v.position = clip ? std::max(0.0, start_seconds) * clip->sample_rate : 0.0;
    v.finished = !clip || clip->frames() == 0;
    v.clip = std::move(clip);
    // Reads the voice's clip, so it must follow the move and is skipped for a missing or empty
    // clip. A start past the end wraps a loop and finishes any other voice.
    if (!v.finished) settle_end(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void VoiceMixer::stop(std::uint32_t id) {
    for (Voice& v : voices_) {
        if (v.id != id || v.stopping) continue;
        v.stopping = true;
        v.settings.gain_left = v.settings.gain_right = 0.0f;
        // A paused voice is silent already: nothing to fade.
        if (v.settings.paused) v.finished = true;
    }
}

// The result points into `voices_`, so a later start, remove_finished or stop_all can leave it
// dangling.
Voice* VoiceMixer::find(std::uint32_t id) {
    // Voices are appended with rising ids and removed in place, so the list stays sorted by id
    // and every source can look its voice up each frame without a scan (a thousand groaning
    // zombies made the scan quadratic). Once the id counter has wrapped, fall back to a scan.
    Voice* found = nullptr;
    if (!ids_wrapped_) {
        auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                                   [](const Voice& v, std::uint32_t key) { return v.id < key; });
        if (it != voices_.end() && it->id == id) found = &*it;
    } else {
        for (Voice& v : voices_)
            if (v.id == id) found = &v;
    }
    return found && !found->stopping ? found : nullptr;
}

void VoiceMixer::remove_finished() {
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

double VoiceMixer::step_of(const Voice& v) const {
    const double wanted = v.settings.pitch;
    const double pitch = wanted > 0.0 ? std::min(wanted, 4.0) : 0.0;  // NaN reads as 0
    // A 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875 clip frames per output frame.
    return pitch * v.clip->sample_rate / output_rate_;
}

void VoiceMixer::settle_end(Voice& v) {
    const auto length = static_cast<double>(v.clip->frames());
    if (v.position < length - end_slack) return;
    if (v.settings.loop) {
        v.position = std::fmod(v.position, length);
        // A position within the slack below the end survives fmod unchanged, so it is set to the
        // first frame here.
        if (v.position > length - end_slack) v.position = 0.0;
    } else {
        v.position = length;
        v.finished = true;
    }
}

void VoiceMixer::advance(std::size_t frames) {
    if (paused_) {
        // Nothing is heard here, so a stopped voice needs no fade and can end even while paused.
        for (Voice& v : voices_)
            if (v.stopping) v.finished = true;
        return;
    }
    for (Voice& v : voices_) {
        v.heard_left = v.glide_to_left = v.settings.gain_left;
        v.heard_right = v.glide_to_right = v.settings.gain_right;
        v.glide_frames_left = 0;
        if (v.stopping) v.finished = true;
        if (v.finished || v.settings.paused) continue;
        v.position += step_of(v) * static_cast<double>(frames);
        settle_end(v);
    }
}

void VoiceMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.finished || v.settings.paused) continue;
        const AudioClip& clip = *v.clip;
        const std::size_t length = clip.frames();
        const bool stereo = clip.channels == 2;
        const float* s = clip.samples.data();
        const double step = step_of(v);
        // Compares with the glide's target, not the heard gains, so a running glide continues
        // across blocks and only a new target restarts it from the gains heard now. From 1 to 0,
        // each frame takes off 1/256.
        if (v.settings.gain_left != v.glide_to_left || v.settings.gain_right != v.glide_to_right) {
            v.glide_to_left = v.settings.gain_left;
            v.glide_to_right = v.settings.gain_right;
            v.glide_step_left = (v.glide_to_left - v.heard_left) / static_cast<float>(gain_glide_frames);
            v.glide_step_right = (v.glide_to_right - v.heard_right) / static_cast<float>(gain_glide_frames);
            v.glide_frames_left = gain_glide_frames;
        }
        // A stopped voice whose gains were 0 already starts no glide, so the loop below would not
        // end it by its fade.
        if (v.stopping && v.glide_frames_left == 0) {  // silent already
            v.finished = true;
            continue;
        }
        for (std::size_t i = 0; i < frames && !v.finished; ++i) {
            if (v.glide_frames_left > 0) {
                v.heard_left += v.glide_step_left;
                v.heard_right += v.glide_step_right;
                if (--v.glide_frames_left == 0) {
                    v.heard_left = v.glide_to_left;  // land exactly, whatever the rounding
                    v.heard_right = v.glide_to_right;
                    if (v.stopping) v.finished = true;
                }
            }
            const float gain_left = v.heard_left, gain_right = v.heard_right;
            const auto index = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(index));
            std::size_t next = index + 1;
            // At the last frame a loop blends towards its first one; otherwise the last frame is
            // held. At position 99.5 of 100 frames a loop plays the mean of frames 99 and 0.
            if (next >= length) next = v.settings.loop ? 0 : index;
            float left, right;
            if (stereo) {
                left = s[index * 2] + (s[next * 2] - s[index * 2]) * frac;
                right = s[index * 2 + 1] + (s[next * 2 + 1] - s[index * 2 + 1]) * frac;
            } else {
                left = right = s[index] + (s[next] - s[index]) * frac;
            }
            out[i * 2] += left * gain_left;
            out[i * 2 + 1] += right * gain_right;
            v.position += step;
            // Settled after each step, because the next pass indexes the samples with this
            // position.
            settle_end(v);
        }
    }
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rg
