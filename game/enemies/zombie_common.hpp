#pragma once
// The walking, targeting, attack and removal steps that ZombieAI and ZombieAIv2 take alike.
// The templates take the zombie itself and use the fields and public operations the two classes
// share by name (`agent`, `anim`, `waypoint`, `customWaypoints`, `StartMovement`, ...); where the
// two kinds differ on purpose (arrival radius, logging, which object carries the arrow) the
// caller passes the difference in or keeps that step to itself.

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/routine.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/services/rotate_towards.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_waypoints.hpp"

namespace rg {
class OffscreenIndicator;
class Random;
}  // namespace rg

namespace game {

/// Where the breach countdown hangs over the zombie's head, in the zombie's frame.
inline constexpr glm::vec3 kCountdownLocalPosition{0.277f, 2.172f, 0.559f};
/// A jumper this close to the camera, metres, restarts the level.
inline constexpr float kJumperReach = 7.0f;
/// How fast an attacking zombie turns to its waypoint's orientation, degrees per second.
inline constexpr float kFaceTurnRate = 300.0f;
/// How much a blocked zombie's arrival radius widens per frame without progress, metres.
inline constexpr float kWaypointWidening = 0.025f;
/// Seconds from an attacking zombie that attacks the player to the restart.
inline constexpr double kAttacksPlayerRestartDelay = 0.5;
/// Seconds between a barrier's break and the zombie walking on.
inline constexpr double kBarrierReleaseDelay = 0.1;

/// The breach countdown's template, loaded by this fixed name; both zombie types declare it as
/// a required asset, so the content check proves it before play.
inline constexpr const char* kCountdownTemplate = "Prefabs/Countdown";

/// Once-per-scene memory of a countdown template that could not be had, kept as
/// engine.shared<CountdownTemplateReport>().
struct CountdownTemplateReport {
    /// SceneManager::load_count() of the scene whose zombie last logged the error; -1 for none.
    int reportedInLoad = -1;
};

/// The countdown template's root for `zombie`'s awake, or nullptr without a scene manager or
/// when the template is missing or broken. Without it no countdown shows and a zombie can never
/// end the level, so the first zombie of each scene load that meets the failure logs one error
/// naming the template, the zombie and the reason; the rest of that scene stays quiet.
rg::GameObject* CountdownTemplate(rg::Engine& engine, const rg::GameObject& zombie);

/// The level manager's off-screen arrow manager, or nullptr.
rg::OffscreenIndicator* OffscreenIndicators(rg::Engine& engine);

/// Sets the agent's speed and acceleration to the given values plus a uniform offset within
/// ±variation each (speed drawn first). The offsets are drawn even without an agent.
void RandomizeAgentPace(rg::Random& random, rg::NavMeshAgent* agent, float speed, float maxSpeedVariation,
                        float acceleration, float maxAccelerationVariation);

/// Waits the barrier's crackTime, then asks it to break (a barrier gone by then is skipped).
rg::Routine CrackBarrierSteps(rg::Ref<Barrier> barrier);

/// The shared end of `start()`: random pace, `measurePoint` from `centerOfMass`, the
/// StartMovement routine, and an error line for mode customMultiple without a route.
template <class Zombie>
void BeginApproach(Zombie& z) {
    RandomizeAgentPace(z.engine().random(), z.agent.get(), z.speed, z.maxSpeedVariation, z.acceleration,
                       z.maxAccelerationVariation);
    z.measurePoint = z.centerOfMass;
    z.start_routine("StartMovement", z.StartMovement());
    if (z.attackWaypoint == Zombie::enumAttackWaypoints::customMultiple && z.customWaypoints.empty())
        z.engine().log().error("Multiple waypoints selected but not using 'customWaypoints' variable");
}

/// After `delayedStartInSeconds`: picks the waypoint, heads there (unless it is "no point") and
/// takes the level manager's hit sound.
template <class Zombie>
rg::Routine StartMovementSteps(Zombie& z) {
    co_await rg::Behaviour::wait(z.delayedStartInSeconds);
    z.startedMovement = true;
    z.SelectWaypoint();
    if (z.agent && z.agent->enabled() && !IsNoPoint(z.waypoint)) z.agent->set_destination(z.waypoint);
    if (z.gm) z.bodyImpact = z.gm->impactFX;
}

/// Sets `waypoint` by `attackWaypoint` (the zombie's own GetClosestWaypoint for closest, and for
/// custom without a target, with an error line), then adds `waypointAdjustment`.
template <class Zombie>
void SelectAttackWaypoint(Zombie& z) {
    using Mode = typename Zombie::enumAttackWaypoints;
    switch (z.attackWaypoint) {
    case Mode::closest:
        z.waypoint = z.GetClosestWaypoint();
        break;
    case Mode::custom:
        if (z.customWaypoint) {
            z.waypoint = z.customWaypoint->position();
        } else {
            z.waypoint = z.GetClosestWaypoint();
            z.engine().log().error("Error EnmeyAI did not have set waypoint " + z.game_object().name());
        }
        break;
    case Mode::customMultiple: {
        // The route must be complete in this mode; a gap keeps the previous point.
        const auto index = static_cast<std::size_t>(z.waypointIndex);
        if (z.waypointIndex >= 0 && index < z.customWaypoints.size() && z.customWaypoints[index])
            z.waypoint = z.customWaypoints[index]->position();
        break;
    }
    }
    z.waypoint += z.waypointAdjustment;
}

/// The first steps of each frame. False (and nothing done) while the agent is missing or off or
/// a barrier is being broken; otherwise follows a moving custom target and notes the first
/// movement of a living zombie.
template <class Zombie>
bool BeginFrame(Zombie& z) {
    if (!z.agent || !z.agent->enabled() || z.breakingBarrier) return false;
    if (z.attackWaypoint == Zombie::enumAttackWaypoints::custom && z.updateWaypointPositionContinusly &&
        z.startedMovement && z.customWaypoint && !IsNoPoint(z.customWaypoint->position()))
        z.agent->set_destination(z.customWaypoint->position());
    if (z.health > 0.0f && !z.startedWalking && z.agent->velocity() != glm::vec3(0.0f)) z.startedWalking = true;
    return true;
}

/// The restart rules of each frame: a living jumper restarts the level within kJumperReach of
/// `camera` (nullptr: no camera) or once attacking; any other zombie that attacks the player and
/// is attacking with health left, and does not attack a critical item, invokes
/// ReloadLevelIfAlive after kAttacksPlayerRestartDelay.
template <class Zombie>
void ApplyRestartRules(Zombie& z, const rg::Camera* camera) {
    if (z.isJumper && z.alive) {
        const bool near_camera =
            camera && glm::distance(z.transform().position(), camera->transform().position()) < kJumperReach;
        if ((near_camera || z.attacking) && z.gm) z.gm->ReloadLevel();
    } else if (z.attacksPlayer && z.health > 0.0f && z.attacking && !z.attacksCriticalItem) {
        z.invoke("ReloadLevelIfAlive", kAttacksPlayerRestartDelay);
    }
}

/// Touching an object tagged "RestartObject" marks the zombie restarting and restarts the level
/// (true); anything else does nothing (false).
template <class Zombie>
bool RestartOnRestartObject(Zombie& z, const rg::GameObject& other) {
    if (!other.compare_tag("RestartObject")) return false;
    z.restarting = true;
    if (z.gm) z.gm->ReloadLevel();
    return true;
}

/// Route progress in mode customMultiple for a living zombie with a `measurePoint`: sets
/// `distance` to the current route entry and, within `waypointT`, moves on to the next entry
/// (staying on the last) with the radius back at `arrivalRadius`. A blocked zombie's radius
/// widens by kWaypointWidening a frame. True when the zombie reached its entry this frame;
/// `distance` stays untouched when the route does not apply or the entry is missing.
template <class Zombie>
bool FollowRoute(Zombie& z, float& distance, float arrivalRadius) {
    if (z.attackWaypoint != Zombie::enumAttackWaypoints::customMultiple || !z.alive || !z.measurePoint ||
        z.customWaypoints.empty())
        return false;
    const auto index = static_cast<std::size_t>(z.waypointIndex);
    if (index >= z.customWaypoints.size() || !z.customWaypoints[index]) return false;
    distance = glm::distance(z.measurePoint->position(), z.customWaypoints[index]->position());

    // Blocked short of the waypoint: widen the radius until it counts as reached.
    if (Approximately(distance, z.oldWaypointDistance) && z.startedWalking && !z.attacking)
        z.waypointT += kWaypointWidening;

    bool reached = false;
    if (distance < z.waypointT) {
        if (index + 1 < z.customWaypoints.size()) ++z.waypointIndex;
        z.waypointT = arrivalRadius;
        const auto& next = z.customWaypoints[static_cast<std::size_t>(z.waypointIndex)];
        if (next) {
            z.waypoint = next->position();
            z.agent->set_destination(z.waypoint);
        }
        reached = true;
    }
    z.oldWaypointDistance = distance;
    return reached;
}

/// With `forceFaceWaypoint`, an attacking zombie with a custom target stops the agent moving
/// and turning it and turns toward the target's orientation at kFaceTurnRate.
template <class Zombie>
void FaceCustomWaypoint(Zombie& z) {
    if (!z.forceFaceWaypoint || !z.attacking || IsNoPoint(z.waypoint) || !z.customWaypoint) return;
    z.agent->update_position = false;
    z.agent->update_rotation = false;
    const float max_degrees = kFaceTurnRate * z.engine().time().delta_time();
    z.transform().set_rotation(rg::rotate_towards(z.transform().rotation(), z.customWaypoint->rotation(), max_degrees));
}

/// "Walk" when the agent leaves a jump link, "Jump" when it starts one (if `showJumpingAnimation`).
template <class Zombie>
void UpdateJumpAnimation(Zombie& z) {
    const bool on_link = z.agent->on_off_mesh_link();
    if (!on_link && z.jumping) {
        if (z.anim) z.anim->set_trigger("Walk");
        z.jumping = false;
    }
    if (on_link && !z.jumping && z.showJumpingAnimation) {
        if (z.anim) z.anim->set_trigger("Jump");
        z.jumping = true;
    }
}

/// Adds the red-to-black flashing outline once (`hfEffect`, with `hf` the zombie's first
/// highlighter).
template <class Zombie>
void AddAttackFlash(Zombie& z) {
    if (z.hfEffect) return;
    auto& flash = z.game_object().template add<rg::Highlighter>();
    flash.start_colour = rg::Color{1.0f, 0.0f, 0.0f, 1.0f};
    flash.end_colour = rg::Color{0.0f, 0.0f, 0.0f, 1.0f};
    flash.delay = 0.0f;
    z.hfEffect = &flash;
    z.hf = z.game_object().template get<rg::Highlighter>();
}

/// Hangs a copy of `countdownPrefab` over the zombie's head once (`countdown`).
template <class Zombie>
void ShowBreachCountdown(Zombie& z) {
    if (z.countdown || !z.countdownPrefab) return;
    rg::GameObject& clone = rg::instantiate(*z.countdownPrefab, &z.game_object());
    clone.transform().set_local_position(kCountdownLocalPosition);
    z.countdown = &clone;
}

/// Starts breaking `barrier` unless another zombie already is: attack animation, the agent
/// stopped, and the BreakBarrier and CrackBarrier routines.
template <class Zombie>
void StartBreakingBarrier(Zombie& z, Barrier& barrier) {
    if (barrier.triggered) return;  // another zombie is breaking it
    if (z.anim) z.anim->set_trigger("Attack");
    barrier.triggered = true;
    if (z.agent) z.agent->set_stopped(true);
    z.breakingBarrier = true;
    z.start_routine("BreakBarrier", z.BreakBarrier(&barrier));
    z.start_routine("CrackBarrier", z.CrackBarrier(&barrier));
}

/// A collision: a hit by a collider tagged "Weapon" goes to TakeProjectileDamage, then the
/// zombie's own `react` handles the touch.
template <class Zombie>
void HandleCollision(Zombie& z, const rg::Collision& collision, bool (Zombie::*react)(const rg::GameObject&)) {
    if (!collision.game_object) return;
    if (collision.collider && collision.collider->game_object().compare_tag("Weapon"))
        z.TakeProjectileDamage(*collision.game_object, *collision.collider, collision);
    (z.*react)(*collision.game_object);
}

/// A trigger: the zombie's own `react` handles the touch; unless that ended it (true), an object
/// tagged "Barrier" is broken when the zombie is not already breaking one.
template <class Zombie>
void HandleTrigger(Zombie& z, rg::Collider& other_collider, bool (Zombie::*react)(const rg::GameObject&)) {
    rg::GameObject& other = other_collider.game_object();
    if ((z.*react)(other)) return;
    if (other.compare_tag("Barrier") && !z.breakingBarrier)
        if (auto* barrier = other.get<Barrier>()) StartBreakingBarrier(z, *barrier);
}

/// Waits the barrier's breakTime, asks it to break, and kBarrierReleaseDelay later walks on.
template <class Zombie>
rg::Routine BreakBarrierSteps(Zombie& z, rg::Ref<Barrier> barrier) {
    co_await rg::Behaviour::wait(barrier ? barrier->breakTime : 0.0f);
    if (barrier) barrier->RequestBreak();
    co_await rg::Behaviour::wait(kBarrierReleaseDelay);
    z.breakingBarrier = false;
    if (z.anim) z.anim->set_trigger("Walk");
    if (z.agent) z.agent->set_stopped(false);
}

/// The end of death processing: a zombie still in the scene stops and starts DelayedDestory.
template <class Zombie>
void ScheduleRemoval(Zombie& z) {
    if (!z.game_object().active_in_hierarchy()) return;
    if (z.agent) z.agent->set_stopped(true);
    z.start_routine("DelayedDestory", z.DelayedDestory());
}

/// Removes the outline components at once, then after `destoryTime` deactivates and destroys
/// the zombie.
template <class Zombie>
rg::Routine RemovalSteps(Zombie& z) {
    if (z.hfEffect) {
        z.hfEffect->set_enabled(false);
        z.engine().world().destroy(*z.hfEffect);
    }
    if (z.hf) z.engine().world().destroy(*z.hf);
    co_await rg::Behaviour::wait(z.destoryTime);
    z.game_object().set_active(false);
    z.engine().world().destroy(z.game_object());
}

}  // namespace game
