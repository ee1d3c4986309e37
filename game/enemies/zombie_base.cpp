// ZombieBase, the steps both zombie kinds take alike: creation helpers, target choice, the frame
// order, the restart rules, route progress, barriers and the type description they inherit.
// The hit loop and the death processing live in zombie_base_damage.cpp.

#include "game/enemies/zombie_base.hpp"

#include <cstddef>
#include <string>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/services/rotate_towards.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/message_names.hpp"
#include "game/enemies/zombie_waypoints.hpp"

namespace game {

namespace {

/// The countdown template's root for `zombie`'s awake, or nullptr without a scene manager or
/// when the template is missing or broken. Without it no countdown shows and a zombie can never
/// end the level, so the first zombie of each scene load that meets the failure logs one error
/// naming the template, the zombie and the reason; the rest of that scene stays quiet.
rg::GameObject* CountdownTemplate(rg::Engine& engine, const rg::GameObject& zombie) {
    // Without a scene manager there is nowhere to look, and this case returns quietly, unlike a
    // failed lookup.
    auto* scenes = engine.system<rg::SceneManager>();
    if (!scenes) return nullptr;
    rg::TemplateLookup lookup = scenes->content().get_template(kCountdownTemplate);
    if (lookup.ok()) return lookup.root;

    // Every zombie of a wave wakes with the same failure: one line per scene load says it all.
    int& reported = engine.shared<CountdownTemplateReport>().reportedInLoad;
    // The report is shared by all zombies and holds the load it was last made in. In load 3 the
    // first failing zombie stores 3 and logs, and the next finds 3 and stays quiet; in load 4 the
    // numbers differ, so one line is logged again.
    if (reported != scenes->load_count()) {
        reported = scenes->load_count();
        engine.log().error("Breach countdown template \"" + std::string(kCountdownTemplate) + "\" for zombie \"" +
                           zombie.name() + "\" could not be loaded: " + lookup.error +
                           "; no zombie of this scene shows a countdown or can end the level");
    }
    return nullptr;
}

/// Sets the agent's speed and acceleration to the given values plus a uniform offset within
/// ±variation each (speed drawn first). The offsets are drawn even without an agent.
void RandomizeAgentPace(rg::Random& random, rg::NavMeshAgent* agent, float speed, float maxSpeedVariation,
                        float acceleration, float maxAccelerationVariation) {
    // Drawing before the agent check means later random draws do not depend on whether this zombie
    // has an agent.
    const float speed_offset = random.range(-maxSpeedVariation, maxSpeedVariation);
    const float acceleration_offset = random.range(-maxAccelerationVariation, maxAccelerationVariation);
    if (!agent) return;
    // With speed 3.5 and a variation of 0.5 the agent gets between 3 and 4 m/s, so a group does
    // not move in step.
    agent->speed = speed + speed_offset;
    agent->acceleration = acceleration + acceleration_offset;
}

}  // namespace

// --- creation ---

void ZombieBase::awake() {
    // Each kind has its own creation step; this one runs only for a ZombieBase placed alone.
    if (typeid(*this) != typeid(ZombieBase)) return;
    engine().log().error("ZombieBase on \"" + game_object().name() +
                         "\" is the part ZombieAI and ZombieAIv2 share and does nothing on its own; use one of them");
    set_enabled(false);
}

void ZombieBase::TakeCountdownTemplate() {
    // A failed lookup leaves countdownPrefab as it was, and ShowBreachCountdown does nothing while
    // that is empty.
    if (rg::GameObject* countdown_template = CountdownTemplate(engine(), game_object()))
        countdownPrefab = countdown_template;
}

// The calling start must have set `agent` first, and centerOfMass must be known, because
// measurePoint is copied from it once and FollowRoute does nothing without it.
void ZombieBase::BeginApproach() {
    RandomizeAgentPace(engine().random(), agent.get(), speed, maxSpeedVariation, acceleration,
                       maxAccelerationVariation);
    measurePoint = centerOfMass;
    start_routine(routine::StartMovement, StartMovement());
    // Only reports the empty route. The zombie stays enabled, but SelectWaypoint finds no entry to
    // take and FollowRoute returns false.
    if (attackWaypoint == enumAttackWaypoints::customMultiple && customWaypoints.empty())
        engine().log().error("Multiple waypoints selected but not using 'customWaypoints' variable");
}

// Everything that needs a target waits for the start delay, so a waypoint assigned during the
// delay is still used.
rg::Routine ZombieBase::StartMovement() {
    co_await wait(delayedStartInSeconds);
    // Opens the way for ZombieAIv2::TriggerAttack and for following a moving target in update;
    // both are held back until now.
    startedMovement = true;
    SelectWaypoint();
    // The destination is set only for a real point, since the "no point" value is a marker and not
    // a place to walk to.
    if (agent && agent->enabled() && !IsNoPoint(waypoint)) agent->set_destination(waypoint);
    if (gm) bodyImpact = gm->impactFX;
}

// May return null when no indicator manager is registered, so callers check the result before
// adding an arrow.
rg::OffscreenIndicator* ZombieBase::Indicators() const {
    return engine().shared<GameManager>().offscreenIndicatorManager.get();
}

// --- target choice ---

void ZombieBase::SelectWaypoint() {
    switch (attackWaypoint) {
    case enumAttackWaypoints::closest:
        waypoint = GetClosestWaypoint();
        break;
    case enumAttackWaypoints::custom:
        // A missing target is reported but not fatal: the zombie falls back to the closest attack
        // point.
        if (customWaypoint) {
            waypoint = customWaypoint->position();
        } else {
            waypoint = GetClosestWaypoint();
            engine().log().error("Error EnmeyAI did not have set waypoint " + game_object().name());
        }
        break;
    case enumAttackWaypoints::customMultiple: {
        // The route must be complete in this mode; a gap keeps the previous point.
        const auto index = static_cast<std::size_t>(waypointIndex);
        // The sign is tested on the original int, because a negative index turns into a huge
        // number in the cast.
        if (waypointIndex >= 0 && index < customWaypoints.size() && customWaypoints[index])
            waypoint = customWaypoints[index]->position();
        break;
    }
    }
    // Shifts whichever point was chosen: (10, 0, 5) with an adjustment of (0, 0, 1) becomes (10,
    // 0, 6). Points that FollowRoute takes up later are used without the shift.
    waypoint += waypointAdjustment;
}

glm::vec3 ZombieBase::GetClosestWaypoint() { return ClosestAttackPoint(engine(), transform().position()); }

rg::Transform* ZombieBase::GetWaypoint(int index) { return AttackWaypointTransform(engine(), index); }

// Holds one listener; a second call replaces the first.
void ZombieBase::NotifyMeOnDisable(rg::GameObject* node) { notifyMeNode = node; }

// --- each frame ---

void ZombieBase::update() {
    // Comes before the early return below, so ZombieAIv2's debug lines are drawn even while a
    // barrier is being broken.
    BeforeFrameSteps();

    // 2. Nothing runs while the agent is off or a barrier is being broken; a moving custom
    // target; first movement.
    if (!agent || !agent->enabled() || breakingBarrier) return;
    // Sent again every frame because the target may have moved since the last one.
    if (attackWaypoint == enumAttackWaypoints::custom && updateWaypointPositionContinusly && startedMovement &&
        customWaypoint && !IsNoPoint(customWaypoint->position()))
        agent->set_destination(customWaypoint->position());
    // Stays set once the agent has moved. This is how a zombie that has stopped is told from one
    // that has not yet left.
    if (health > 0.0f && !startedWalking && agent->velocity() != glm::vec3(0.0f)) startedWalking = true;

    rg::Camera* camera = rg::Camera::main(engine());
    ApplyRestartRules(camera);

    float distance = 0.0f;
    // Outside customMultiple, `distance` stays 0. The route goes before the arrival check below,
    // which reads both the distance and the waypointIndex this call may advance.
    if (FollowRoute(distance)) OnRouteEntryReached();

    AddApproachArrow(camera);
    FaceCustomWaypoint();

    if (ShouldAttackOnArrival(distance)) TriggerAttack();

    // Ends the red flash of a zombie that died during its attack, ahead of the death steps below.
    if ((health <= 0.0f || !alive) && attacking && hfEffect && hf) hf->flash_off();

    // The kill methods and flame damage only lower health; this is where they lead to the death
    // steps. Testing `alive` keeps a zombie already marked dead from being processed again.
    if (health <= 0.0f && alive) ProcessDeath();

    UpdateJumpAnimation();
    SetWalkPace();

    // Advanced last, so the checks above compare against the time before this frame.
    elapsedTime += engine().time().delta_time();
}

void ZombieBase::ApplyRestartRules(const rg::Camera* camera) {
    // A living jumper takes this branch even when out of reach, so the delayed restart below never
    // applies to it. Without a camera, attacking alone can still restart the level.
    if (isJumper && alive) {
        const bool near_camera =
            camera && glm::distance(transform().position(), camera->transform().position()) < kJumperReach;
        if ((near_camera || attacking) && gm) gm->ReloadLevel();
    } else if (attacksPlayer && health > 0.0f && attacking && !attacksCriticalItem) {
        // ReloadLevelIfAlive tests health again when the delay ends, so killing the zombie in time
        // prevents the restart.
        invoke(msg::ReloadLevelIfAlive, kAttacksPlayerRestartDelay);
    }
}

// Steps along the route and returns true on a frame that finds the current entry reached.
// `distance` is written only when there is an entry to measure to.
bool ZombieBase::FollowRoute(float& distance) {
    if (attackWaypoint != enumAttackWaypoints::customMultiple || !alive || !measurePoint || customWaypoints.empty())
        return false;
    const auto index = static_cast<std::size_t>(waypointIndex);
    // A negative waypointIndex becomes a very large number in the cast, so this bound rejects it
    // too.
    if (index >= customWaypoints.size() || !customWaypoints[index]) return false;
    distance = glm::distance(measurePoint->position(), customWaypoints[index]->position());

    // Blocked short of the waypoint: widen the radius until it counts as reached.
    if (Approximately(distance, oldWaypointDistance) && startedWalking && !attacking) waypointT += kWaypointWidening;

    bool reached = false;
    if (distance < waypointT) {
        // Stops at the last entry: with three entries the index goes 0, 1, 2 and stays at 2, where
        // the same destination is set again.
        if (index + 1 < customWaypoints.size()) ++waypointIndex;
        // Drops any widening, so the next entry begins with the normal radius.
        waypointT = ArrivalRadius();
        const auto& next = customWaypoints[static_cast<std::size_t>(waypointIndex)];
        if (next) {
            waypoint = next->position();
            agent->set_destination(waypoint);
        }
        reached = true;
    }
    // Kept for the next frame's test of whether the zombie has made progress.
    oldWaypointDistance = distance;
    return reached;
}

void ZombieBase::AddApproachArrow(const rg::Camera* camera) {
    if (!camera || PlayerMoves() || offscreenIndicator) return;
    if (glm::distance(transform().position(), camera->transform().position()) >= ArrowDistance()) return;
    if (auto* indicators = Indicators()) indicators->add_indicator(IndicatorTarget(), 0);
    // Set even when there is no indicator manager, so the approach arrow is tried once per zombie.
    offscreenIndicator = true;
}

void ZombieBase::FaceCustomWaypoint() {
    if (!forceFaceWaypoint || !attacking || IsNoPoint(waypoint) || !customWaypoint) return;
    // The agent must stop driving the transform, or it would work against the rotation set below.
    agent->update_position = false;
    agent->update_rotation = false;
    // Scaling by frame time keeps the turn equally fast at any frame rate: a 0.02 s frame allows
    // one fiftieth of the rate per second.
    const float max_degrees = kFaceTurnRate * engine().time().delta_time();
    // Turns toward the waypoint's own orientation, not toward its position, so the way the
    // waypoint is rotated in the level matters.
    transform().set_rotation(rg::rotate_towards(transform().rotation(), customWaypoint->rotation(), max_degrees));
}

// `jumping` remembers the last state, so each trigger is set once per crossing and not on every
// frame. With showJumpingAnimation off it is not set here, and no Walk trigger follows the link.
void ZombieBase::UpdateJumpAnimation() {
    const bool on_link = agent->on_off_mesh_link();
    if (!on_link && jumping) {
        if (anim) anim->set_trigger(anim_params::Walk);
        jumping = false;
    }
    if (on_link && !jumping && showJumpingAnimation) {
        if (anim) anim->set_trigger(anim_params::Jump);
        jumping = true;
    }
}

// --- the attack and the restarts ---

void ZombieBase::AddAttackFlash() {
    // One flash per zombie, even if the attack is triggered again.
    if (hfEffect) return;
    auto& flash = game_object().add<rg::Highlighter>();
    flash.start_colour = rg::Color{1.0f, 0.0f, 0.0f, 1.0f};
    flash.end_colour = rg::Color{0.0f, 0.0f, 0.0f, 1.0f};
    flash.delay = 0.0f;
    // hfEffect marks that the flash was added, while hf is the reference update uses to turn it
    // off; update needs both.
    hfEffect = &flash;
    hf = game_object().get<rg::Highlighter>();
}

void ZombieBase::ShowBreachCountdown() {
    // Keeps a repeated attack from adding a second countdown.
    if (countdown || !countdownPrefab) return;
    // Made a child of the zombie, so the local position below is relative to it and the countdown
    // moves along.
    rg::GameObject& clone = rg::instantiate(*countdownPrefab, &game_object());
    clone.transform().set_local_position(kCountdownLocalPosition);
    countdown = &clone;
}

void ZombieBase::ReloadLevel() {
    if (gm) gm->ReloadLevel();
}

// ApplyRestartRules calls this by name after a delay, so it must stay registered in describe under
// the same name.
void ZombieBase::ReloadLevelIfAlive() {
    if (health > 0.0f) ReloadLevel();
}

bool ZombieBase::RestartOnRestartObject(const rg::GameObject& other) {
    if (!other.compare_tag(tags::RestartObject)) return false;
    // Set before the reload and even without a level manager; ZombieAIv2 starts no attack on
    // arrival while it is true.
    restarting = true;
    if (gm) gm->ReloadLevel();
    return true;
}

void ZombieBase::on_collision_enter(const rg::Collision& collision) {
    if (!collision.game_object) return;
    // Damage is taken before the touch is handled, so a weapon hit counts whatever ReactToTouch
    // decides. Its result is ignored here because nothing follows it.
    if (collision.collider && collision.collider->game_object().compare_tag(tags::Weapon))
        TakeProjectileDamage(*collision.game_object, *collision.collider, collision);
    ReactToTouch(*collision.game_object);
}

void ZombieBase::on_trigger_enter(rg::Collider& other_collider) {
    rg::GameObject& other = other_collider.game_object();
    // True means the touch was fully dealt with, for example by a restart, so no barrier is
    // started.
    if (ReactToTouch(other)) return;
    if (other.compare_tag(tags::Barrier) && !breakingBarrier)
        if (auto* barrier = other.get<Barrier>()) StartBreakingBarrier(*barrier);
}

// --- barriers ---

void ZombieBase::StartBreakingBarrier(Barrier& barrier) {
    if (barrier.triggered) return;  // another zombie is breaking it
    if (anim) anim->set_trigger(anim_params::Attack);
    // Claims the barrier before any waiting starts, so another zombie touching it a moment later
    // turns away at the check above.
    barrier.triggered = true;
    if (agent) agent->set_stopped(true);
    // Makes update return early until BreakBarrier clears it, which also keeps on_trigger_enter
    // from starting a second barrier.
    breakingBarrier = true;
    // Both routines count from this moment. With crackTime 2 and breakTime 4, CrackBarrier makes
    // its request after 2 s and BreakBarrier after 4 s, and the zombie walks on
    // kBarrierReleaseDelay later.
    start_routine(routine::BreakBarrier, BreakBarrier(&barrier));
    start_routine(routine::CrackBarrier, CrackBarrier(&barrier));
}

rg::Routine ZombieBase::BreakBarrier(rg::Ref<Barrier> barrier) {
    co_await wait(barrier ? barrier->breakTime : 0.0f);
    // The barrier may have gone during the wait, so the reference is tested again.
    if (barrier) barrier->RequestBreak();
    co_await wait(kBarrierReleaseDelay);
    // Reached whether or not the barrier still exists; otherwise the zombie would stand still for
    // good.
    breakingBarrier = false;
    if (anim) anim->set_trigger(anim_params::Walk);
    if (agent) agent->set_stopped(false);
}

// Makes the earlier request only and does not touch the zombie's state, which BreakBarrier
// releases.
rg::Routine ZombieBase::CrackBarrier(rg::Ref<Barrier> barrier) {
    co_await wait(barrier ? barrier->crackTime : 0.0f);
    if (barrier) barrier->RequestBreak();
}

// --- type description ---

void ZombieBase::describe(rg::TypeBuilder<ZombieBase>& t) {
    // Declares the countdown template as something this type depends on, under the same constant
    // that awake's lookup uses.
    t.requires_asset(std::string(kCountdownTemplate), "template");
    t.field("speed", &ZombieBase::speed).units("metres per second").min(0);
    t.field("maxSpeedVariation", &ZombieBase::maxSpeedVariation).units("metres per second").min(0);
    t.field("acceleration", &ZombieBase::acceleration).units("metres per second squared").min(0);
    t.field("maxAccelerationVariation", &ZombieBase::maxAccelerationVariation).units("metres per second squared").min(0);
    t.field("isJumper", &ZombieBase::isJumper).doc("restarts the level within 7 m of the camera or when attacking");
    t.field("updateWaypointPositionContinusly", &ZombieBase::updateWaypointPositionContinusly)
        .doc("mode custom: follow a moving target");
    t.field("showJumpingAnimation", &ZombieBase::showJumpingAnimation);
    t.field("attacksCriticalItem", &ZombieBase::attacksCriticalItem);
    t.field("customWaypoint", &ZombieBase::customWaypoint);
    t.field("customWaypoints", &ZombieBase::customWaypoints);
    t.field("waypointAdjustment", &ZombieBase::waypointAdjustment).units("metres");
    t.field("extraHeath", &ZombieBase::extraHeath).doc("added to the starting health of 100");
    t.field("forceFaceWaypoint", &ZombieBase::forceFaceWaypoint);
    t.field("delayedStartInSeconds", &ZombieBase::delayedStartInSeconds).units("seconds").min(0);
    t.field("attackWaypoint", &ZombieBase::attackWaypoint);

    t.method(msg::NotifyMeOnDisable, &ZombieBase::NotifyMeOnDisable);
    // Kill, KillGrenade and TriggerAttack are virtual, so a call by name on either kind reaches
    // that kind's own override.
    t.method(msg::Kill, &ZombieBase::Kill);
    t.method(msg::KillGrenade, &ZombieBase::KillGrenade);
    t.method("TriggerAttack", &ZombieBase::TriggerAttack);
    t.method(msg::ReloadLevelIfAlive, &ZombieBase::ReloadLevelIfAlive);
    t.method("SelectWaypoint", &ZombieBase::SelectWaypoint);
    t.method("DisableAllColliders", &ZombieBase::DisableAllColliders);
    // The name must match the one BeginApproach passes to start_routine.
    t.routine(routine::StartMovement, &ZombieBase::StartMovement);
    t.routine(routine::DelayedDestory, &ZombieBase::DelayedDestory);
}

}  // namespace game
