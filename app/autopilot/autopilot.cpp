#include "app/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/autopilot/threat.hpp"
#include "engine/object/game_object.hpp"

namespace rg::app {

namespace {

constexpr const char* button_names[4] = {"Fire1", "Fire2", "Fire3", "Reload"};
enum { fire = 0, sights = 1, grenade = 2, reload = 3 };
/// Beyond this, metres, it aims down the sights.
constexpr float sights_range = 30.0f;
/// A burst: this long on the trigger, then a short pause to let the spread settle. A weapon
/// with a small clip (a pistol, a shotgun, a rifle worked by hand) is fired in single shots.
constexpr double burst_on = 0.6, burst_off = 0.12;
constexpr double single_on = 0.08, single_off = 0.2;
constexpr int small_clip = 10;
/// With the clip low it reloads only while every zombie in view is farther than this, metres.
constexpr float reload_range = 35.0f;
// Degrees either side of the ridden body's facing that a rider in a door can see.
constexpr float door_reach = 100.0f;
// Seconds with nothing in view before a player on foot looks behind him too.
constexpr double kTurnRoundAfter = 4.0;
/// Seconds the grenade button is held to charge a throw.
constexpr double grenade_charge = 0.5;

}  // namespace

Autopilot::Autopilot(double skill, std::uint64_t seed) : skill_(Skill::at(skill)), random_(seed ^ 0x5eed'a070ULL) {}

void Autopilot::set(PlayerControls& controls, int which, bool held) {
    if (held_[which] == held) return;
    held_[which] = held;
    controls.hold(button_names[which], held);
}

const SeenZombie* Autopilot::choose(const View& view) {
    if (!view.riding) return choose_target(view, target_.get());
    // From a helicopter's door a zombie the helicopter turns away from passes behind the cabin:
    // the rider lets it go rather than follow it round through the cabin's wall.
    View door = view;
    door.zombies.clear();
    for (const SeenZombie& z : view.zombies) {
        float yaw = 0.0f, pitch = 0.0f;
        direction_angles(view.eye, z.feet, yaw, pitch);
        if (std::fabs(wrap_degrees(yaw - view.rig_yaw)) <= door_reach) door.zombies.push_back(z);
    }
    const SeenZombie* picked = choose_target(door, target_.get());
    if (!picked) return nullptr;
    // The choice is handed back as the entry of the caller's view, which outlives this copy.
    for (const SeenZombie& z : view.zombies)
        if (z.object.get() == picked->object.get()) return &z;
    return nullptr;
}

void Autopilot::grenade_at_group(const View& view, const SeenZombie& target, PlayerControls& controls, double dt) {
    if (grenade_held_ >= 0.0) {
        grenade_held_ += dt;
        if (grenade_held_ > grenade_charge) {
            set(controls, grenade, false);
            grenade_held_ = -1.0;
        }
        return;
    }
    if (view.grenades <= 0 || target.distance < 10.0f || target.distance > 30.0f) return;
    int near_it = 0;
    for (const SeenZombie& z : view.zombies)
        if (glm::distance(z.feet, target.feet) < 6.0f) ++near_it;
    if (near_it < 3) return;
    set(controls, grenade, true);
    grenade_held_ = 0.0;
}

void Autopilot::drive(rg::Engine& engine, PlayerControls& controls, double dt) {
    // The game waits behind the help pages of a first start: those come first.
    if (help_.busy(engine)) {
        for (int b = 0; b < 4; ++b) set(controls, b, false);
        help_.step(engine, controls);
        return;
    }
    // A reload is a tap: let go of it the frame after.
    set(controls, reload, false);
    const View view = look_around(engine);
    if (!view.has_camera) {
        for (int b = 0; b < 4; ++b) set(controls, b, false);
        return;
    }
    since_reload_ += dt;
    fullest_clip_ = std::max(fullest_clip_, view.ammo);
    const bool clip_low = view.ammo >= 0 && fullest_clip_ > 0 && view.ammo * 5 <= fullest_clip_;
    const SeenZombie* target = choose(view);
    float nearest = 1e9f;
    for (const SeenZombie& z : view.zombies) nearest = std::min(nearest, z.distance);
    const float fdt = static_cast<float>(dt);
    // The view's yaw as the rider feels it, against the body he rides: a helicopter wheeling
    // under him neither moves his "ahead" nor counts as his own turn.
    const float ridden_yaw = wrap_degrees(view.yaw - view.rig_yaw);
    if (!target) {
        set(controls, fire, false);
        set(controls, sights, false);
        target_ = nullptr;
        idle_for_ += dt;
        if (idle_for_ > 1.0 && !reloaded_) {
            set(controls, reload, true);
            reloaded_ = true;
        }
        // Sweeps the view to and fro over the lanes, back to the horizon. On foot, a player who
        // has seen nothing for a while turns right round: after a checkpoint restart the rig
        // faces its start wave, and a later wave may come from behind it.
        const bool turns_round = !view.riding && idle_for_ > kTurnRoundAfter;
        if (!turns_round && std::fabs(ridden_yaw) > 70.0f) sweep_ = ridden_yaw > 0 ? -1.0f : 1.0f;
        controls.look(aim_.step(ridden_yaw, view.pitch, sweep_ * 25.0f, -view.pitch, skill_.turn_rate * 0.5f, fdt));
        return;
    }
    idle_for_ = 0.0;
    reloaded_ = false;
    if (target->object.get() != target_.get()) {
        target_ = target->object;
        on_target_for_ = 0.0;
        error_yaw_ = random_.range(-skill_.aim_error, skill_.aim_error);
        error_pitch_ = random_.range(-skill_.aim_error, skill_.aim_error) * 0.5f;
    }
    on_target_for_ += dt;
    float yaw = 0.0f, pitch = 0.0f;
    direction_angles(view.eye, target->feet + glm::vec3(0.0f, skill_.aim_height, 0.0f), yaw, pitch);
    // The aim error shrinks as a player settles on a target.
    const float settle = static_cast<float>(1.0 / (1.0 + on_target_for_));
    yaw += error_yaw_ * settle;
    pitch += error_pitch_ * settle;
    const float yaw_error = wrap_degrees(yaw - view.yaw), pitch_error = pitch - view.pitch;
    if (on_target_for_ < skill_.reaction) {
        controls.look({0.0f, 0.0f});
        set(controls, fire, false);
        return;
    }
    controls.look(aim_.step(ridden_yaw, view.pitch, yaw_error, pitch_error, skill_.turn_rate, fdt));
    // The cone narrows with distance: a far zombie is a small mark.
    const float cone = skill_.fire_cone * std::fmin(1.0f, 12.0f / std::fmax(target->distance, 1.0f));
    const bool on_target = std::fabs(yaw_error) < cone && std::fabs(pitch_error) < cone * 1.5f;
    set(controls, sights, target->distance > sights_range);
    grenade_at_group(view, *target, controls, dt);
    // A reload in a fight costs more than an empty clip's own: only with time to spare.
    if (clip_low && since_reload_ > 3.0 && !held_[fire] && nearest > reload_range) {
        set(controls, reload, true);
        since_reload_ = 0.0;
    }
    if (on_target && !view.friend_in_sights) {
        const bool singles = fullest_clip_ > 0 && fullest_clip_ <= small_clip;
        const double on = singles ? single_on : burst_on, off = singles ? single_off : burst_off;
        burst_ += dt;
        if (burst_ > on + off) burst_ = 0.0;
        set(controls, fire, burst_ <= on);
    } else {
        burst_ = 0.0;
        set(controls, fire, false);
    }
}

}  // namespace rg::app
