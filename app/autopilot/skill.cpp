#include "app/autopilot/skill.hpp"

#include <algorithm>

namespace rg::app {
namespace {
// Heights over a zombie's origin, metres (it stands about 3.8 tall; its head hit box starts
// above 3.3).
constexpr float kBellyHeight = 2.3f;
constexpr float kBellyToHead = 1.25f;  // the climb over the whole skill range, to 3.55
constexpr float kChestHeight = 2.8f;
// From this skill on the autopilot goes for the head (the aim point is then above 3.4).
constexpr double kHeadShotSkill = 0.88;
}  // namespace

Skill Skill::at(double s) {
    s = std::clamp(s, 0.0, 1.0);
    const float f = static_cast<float>(s);
    // The aim point climbs with skill from the belly to the head, but the neck between the chest
    // and the head has no hit box: a player who is not sure of a head shot aims at the chest, so
    // below the head skill the point stops at the chest's middle.
    const float climbing = kBellyHeight + f * kBellyToHead;
    const float aim_height = s >= kHeadShotSkill ? climbing : std::min(climbing, kChestHeight);
    return Skill{
        .reaction = 0.12 + (1.0 - s) * 0.6,
        .turn_rate = 60.0f + f * 340.0f,
        .aim_error = (1.0f - f) * 4.0f + 0.2f,
        .aim_height = aim_height,
        .fire_cone = 1.0f + (1.0f - f) * 4.0f,
    };
}

}  // namespace rg::app
