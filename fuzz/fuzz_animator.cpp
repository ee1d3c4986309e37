// Feeds arbitrary bytes to the clip and animator controller file readers. Both must refuse bad
// input with a message naming the file, and whatever they accept must hold together: states,
// transitions and conditions point at things that exist, and a clip plays without faults.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_files.hpp"
#include "engine/anim/clip_playback.hpp"

namespace {

void check_refusal(const std::string& error, std::string_view file) {
    if (error.rfind(std::string(file) + ": /", 0) != 0) std::abort();
}

void check_controller(const rg::AnimatorController& c) {
    const int params = static_cast<int>(c.parameters.size());
    if (c.layers.empty()) std::abort();
    for (const auto& layer : c.layers) {
        const int states = static_cast<int>(layer.states.size());
        if (states == 0 || layer.default_state < 0 || layer.default_state >= states) std::abort();
        if (!(layer.weight >= 0.0f && layer.weight <= 1.0f)) std::abort();
        for (const auto& s : layer.states)
            if (s.speed_parameter >= params || !(s.speed >= 0.0f) || !std::isfinite(s.speed)) std::abort();
        for (const auto& t : layer.transitions) {
            if (t.from < rg::any_state || t.from >= states || t.to < 0 || t.to >= states) std::abort();
            if (t.conditions.empty() && !t.exit_time) std::abort();
            for (const auto& cond : t.conditions)
                if (cond.parameter < 0 || cond.parameter >= params) std::abort();
        }
    }
}

void play_clip(const rg::ClipHandle& clip) {
    if (!(clip->length > 0.0f) || !std::isfinite(clip->length)) std::abort();
    rg::ClipPlayback playback(clip);
    std::vector<const rg::ClipEvent*> fired;
    rg::RootMotion root;
    for (double step : {0.0, 0.016, 0.25, 0.3333}) playback.advance(step, fired, root);
    if (fired.size() > 4 * rg::ClipPlayback::max_events_per_advance) std::abort();
    const float t = playback.sample_time();
    if (!(t >= 0.0f && t <= clip->length)) std::abort();
    for (const auto& c : clip->curves) (void)c.curve.evaluate(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto clip = rg::parse_clip(text, "fuzz.clip.json");
    if (clip.ok()) play_clip(clip.asset);
    else check_refusal(clip.error, "fuzz.clip.json");

    // Every clip name resolves to one small clip, so state lists get exercised.
    const auto any_clip = std::make_shared<rg::AnimationClip>();
    const rg::ClipLookup lookup = [&](std::string_view name) -> rg::ClipHandle {
        return name.empty() || name[0] == '!' ? nullptr : any_clip;
    };
    const auto controller = rg::parse_animator_controller(text, "fuzz.controller.json", lookup);
    if (controller.ok()) check_controller(*controller.asset);
    else check_refusal(controller.error, "fuzz.controller.json");
    return 0;
}
