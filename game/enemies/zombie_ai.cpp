#include "game/enemies/zombie_ai.hpp"

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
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
#include "game/core/game_manager.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_waypoints.hpp"

namespace game {

namespace {

constexpr const char* kCountdownTemplate = "Prefabs/Countdown";
constexpr glm::vec3 kCountdownLocalPosition{0.277f, 2.172f, 0.559f};
constexpr float kJumperReach = 7.0f;
/// The older zombie gets its off-screen arrow from further away than ZombieAIv2, metres.
constexpr float kArrowDistance = 15.0f;
constexpr float kFaceTurnRate = 300.0f;
constexpr float kWaypointWidening = 0.025f;
/// Reaching the last route entry within this distance, metres, counts as arrival.
constexpr float kRouteArrival = 3.0f;
/// The attack on arrival waits this long after the first frame, seconds (the start delay is
/// not added).
constexpr float kArrivalAttackWait = 3.0f;
constexpr double kAttacksPlayerRestartDelay = 0.5;
constexpr double kBarrierReleaseDelay = 0.1;

rg::OffscreenIndicator* indicator_manager(rg::Engine& engine) {
    return engine.shared<GameManager>().offscreenIndicatorManager.get();
}

}  // namespace

// --- creation and first frame ---

void ZombieAI::awake() {
    if (auto* scenes = engine().system<rg::SceneManager>()) {
        rg::TemplateLookup countdown_template = scenes->content().get_template(kCountdownTemplate);
        if (countdown_template.ok()) countdownPrefab = countdown_template.root;
    }
    gm = GameManager::GetStaticGameManager(engine());
}

void ZombieAI::start() {
    flameObj = nullptr;
    auto& scream = game_object().add<rg::AudioSource>();
    scream.clip = zombieScream;
    flameImpact = &scream;
    if (gm) engine().shared<ZombieAI>().playerMoves = gm->playerMoves;
    health += extraHeath;

    agent = game_object().get<rg::NavMeshAgent>();
    anim = game_object().get<rg::Animator>();

    rg::Random& random = engine().random();
    const float speed_offset = random.range(-maxSpeedVariation, maxSpeedVariation);
    const float acceleration_offset = random.range(-maxAccelerationVariation, maxAccelerationVariation);
    if (agent) {
        agent->speed = speed + speed_offset;
        agent->acceleration = acceleration + acceleration_offset;
    }

    measurePoint = centerOfMass;
    start_routine("StartMovement", StartMovement());

    if (attackWaypoint == enumAttackWaypoints::customMultiple && customWaypoints.empty())
        engine().log().error("Multiple waypoints selected but not using 'customWaypoints' variable");
}

rg::Routine ZombieAI::StartMovement() {
    co_await wait(delayedStartInSeconds);
    startedMovement = true;
    SelectWaypoint();
    if (agent && agent->enabled() && !IsNoPoint(waypoint)) agent->set_destination(waypoint);
    if (gm) bodyImpact = gm->impactFX;
}

// --- target choice ---

void ZombieAI::SelectWaypoint() {
    switch (attackWaypoint) {
    case enumAttackWaypoints::closest:
        waypoint = GetClosestWaypoint();
        break;
    case enumAttackWaypoints::custom:
        if (customWaypoint) {
            waypoint = customWaypoint->position();
        } else {
            waypoint = GetClosestWaypoint();
            engine().log().error("Error EnmeyAI did not have set waypoint " + game_object().name());
        }
        break;
    case enumAttackWaypoints::customMultiple:
        // The route must be complete in this mode; a gap keeps the previous point.
        if (waypointIndex >= 0 && static_cast<std::size_t>(waypointIndex) < customWaypoints.size() &&
            customWaypoints[static_cast<std::size_t>(waypointIndex)])
            waypoint = customWaypoints[static_cast<std::size_t>(waypointIndex)]->position();
        break;
    }
    waypoint += waypointAdjustment;
}

glm::vec3 ZombieAI::GetClosestWaypoint() {
    rg::Log& log = engine().log();
    return ClosestAttackPoint(engine(), transform().position(),
                              [&log](const rg::GameObject& child) { log.info("waypointMostClose " + child.name()); });
}

rg::Transform* ZombieAI::GetWaypoint(int index) {
    rg::GameObject* point = AttackWaypointByIndex(engine(), index);
    return point ? &point->transform() : nullptr;
}

void ZombieAI::NotifyMeOnDisable(rg::GameObject* node) { notifyMeNode = node; }

// --- each frame ---

void ZombieAI::update() {
    if (!agent || !agent->enabled() || breakingBarrier) return;

    if (attackWaypoint == enumAttackWaypoints::custom && updateWaypointPositionContinusly && startedMovement &&
        customWaypoint && !IsNoPoint(customWaypoint->position()))
        agent->set_destination(customWaypoint->position());

    if (health > 0.0f && !startedWalking && agent->velocity() != glm::vec3(0.0f)) startedWalking = true;

    rg::Camera* camera = rg::Camera::main(engine());
    const float camera_distance =
        camera ? glm::distance(transform().position(), camera->transform().position()) : 0.0f;
    if (isJumper && alive) {
        if ((camera && camera_distance < kJumperReach) || attacking) ReloadLevel();
    } else if (attacksPlayer && health > 0.0f && attacking && !attacksCriticalItem) {
        invoke("ReloadLevelIfAlive", kAttacksPlayerRestartDelay);
    }

    float distance = 0.0f;
    if (attackWaypoint == enumAttackWaypoints::customMultiple && alive && measurePoint && !customWaypoints.empty())
        FollowCustomWaypoints(distance);

    if (camera && !engine().shared<ZombieAI>().playerMoves && !offscreenIndicator && camera_distance < kArrowDistance) {
        if (auto* indicators = indicator_manager(engine())) indicators->add_indicator(&transform(), 0);
        offscreenIndicator = true;
    }

    FaceCustomWaypoint();

    if (ShouldAttackOnArrival(distance)) TriggerAttack();

    if ((health <= 0.0f || !alive) && attacking && hfEffect && hf) hf->flash_off();

    if (health <= 0.0f && alive) ProcessDeath();

    UpdateJumpAnimation();

    if (anim) anim->set_float("Speed", glm::length(agent->desired_velocity()));

    elapsedTime += engine().time().delta_time();
}

void ZombieAI::FollowCustomWaypoints(float& distance) {
    const auto index = static_cast<std::size_t>(waypointIndex);
    if (index >= customWaypoints.size() || !customWaypoints[index]) return;
    distance = glm::distance(measurePoint->position(), customWaypoints[index]->position());

    if (Approximately(distance, oldWaypointDistance) && startedWalking && !attacking) waypointT += kWaypointWidening;

    if (distance < waypointT) {
        if (index + 1 < customWaypoints.size()) ++waypointIndex;
        waypointT = kWaypointRadius;
        const auto& next = customWaypoints[static_cast<std::size_t>(waypointIndex)];
        if (next) {
            waypoint = next->position();
            agent->set_destination(waypoint);
        }
    }
    oldWaypointDistance = distance;
}

bool ZombieAI::ShouldAttackOnArrival(float distance) const {
    const bool at_goal = attackWaypoint != enumAttackWaypoints::customMultiple ||
                         (distance <= kRouteArrival && !customWaypoints.empty() &&
                          static_cast<std::size_t>(waypointIndex) == customWaypoints.size() - 1);
    return !attacksPlayer && agent->velocity() == glm::vec3(0.0f) && !restarting && health > 0.0f && !attacking &&
           startedWalking && at_goal && elapsedTime > kArrivalAttackWait && !agent->on_off_mesh_link();
}

void ZombieAI::FaceCustomWaypoint() {
    if (!forceFaceWaypoint || !attacking || IsNoPoint(waypoint) || !customWaypoint) return;
    agent->update_position = false;
    agent->update_rotation = false;
    const float max_degrees = kFaceTurnRate * engine().time().delta_time();
    transform().set_rotation(rg::rotate_towards(transform().rotation(), customWaypoint->rotation(), max_degrees));
}

void ZombieAI::UpdateJumpAnimation() {
    const bool on_link = agent->on_off_mesh_link();
    if (!on_link && jumping) {
        if (anim) anim->set_trigger("Walk");
        jumping = false;
    }
    if (on_link && !jumping && showJumpingAnimation) {
        if (anim) anim->set_trigger("Jump");
        jumping = true;
    }
}

// --- the attack and the restarts ---

void ZombieAI::TriggerAttack() {
    if (anim) anim->set_trigger("Attack");
    if (!hfEffect) {
        auto& flash = game_object().add<rg::Highlighter>();
        flash.start_colour = rg::Color{1.0f, 0.0f, 0.0f, 1.0f};
        flash.end_colour = rg::Color{0.0f, 0.0f, 0.0f, 1.0f};
        flash.delay = 0.0f;
        hfEffect = &flash;
        hf = game_object().get<rg::Highlighter>();
    }
    if (!countdown && countdownPrefab) {
        rg::GameObject& clone = rg::instantiate(*countdownPrefab, &game_object());
        clone.transform().set_local_position(kCountdownLocalPosition);
        countdown = &clone;
    }
    if (auto* indicators = indicator_manager(engine())) indicators->add_indicator(&transform(), 0);
    attacking = true;
}

void ZombieAI::ReloadLevel() {
    if (gm) gm->ReloadLevel();
}

void ZombieAI::ReloadLevelIfAlive() {
    if (health > 0.0f) ReloadLevel();
}

void ZombieAI::TouchedAttackTarget(const rg::GameObject& other) {
    if (other.compare_tag("Player")) attacksPlayer = true;
    if (!attacking) TriggerAttack();
}

void ZombieAI::on_collision_enter(const rg::Collision& collision) {
    if (!collision.game_object) return;
    if (collision.collider && collision.collider->game_object().compare_tag("Weapon"))
        TakeProjectileDamage(*collision.game_object, *collision.collider, collision);

    const rg::GameObject& other = *collision.game_object;
    if (other.compare_tag("RestartObject")) {
        restarting = true;
        ReloadLevel();
        return;
    }
    if (other.compare_tag("Player") || other.compare_tag("VIP") || other.compare_tag("AF1")) TouchedAttackTarget(other);
}

void ZombieAI::on_trigger_enter(rg::Collider& other_collider) {
    rg::GameObject& other = other_collider.game_object();
    if (other.compare_tag("RestartObject")) {
        restarting = true;
        ReloadLevel();
        return;
    }
    if (other.compare_tag("Player") || other.compare_tag("VIP") || other.compare_tag("AF1")) TouchedAttackTarget(other);
    if (other.compare_tag("Barrier") && !breakingBarrier)
        if (auto* barrier = other.get<Barrier>()) StartBreakingBarrier(*barrier);
}

// --- barriers ---

void ZombieAI::StartBreakingBarrier(Barrier& barrier) {
    if (barrier.triggered) return;
    if (anim) anim->set_trigger("Attack");
    barrier.triggered = true;
    if (agent) agent->set_stopped(true);
    breakingBarrier = true;
    start_routine("BreakBarrier", BreakBarrier(&barrier));
    start_routine("CrackBarrier", CrackBarrier(&barrier));
}

rg::Routine ZombieAI::BreakBarrier(rg::Ref<Barrier> barrier) {
    co_await wait(barrier ? barrier->breakTime : 0.0f);
    if (barrier) barrier->RequestBreak();
    co_await wait(kBarrierReleaseDelay);
    breakingBarrier = false;
    if (anim) anim->set_trigger("Walk");
    if (agent) agent->set_stopped(false);
}

rg::Routine ZombieAI::CrackBarrier(rg::Ref<Barrier> barrier) {
    co_await wait(barrier ? barrier->crackTime : 0.0f);
    if (barrier) barrier->RequestBreak();
}

// --- type description ---

void ZombieAI::describe(rg::TypeBuilder<ZombieAI>& t) {
    t.field("grownsAudio", &ZombieAI::grownsAudio).doc("the groaning source, stopped at death");
    t.field("zombieScream", &ZombieAI::zombieScream).doc("screamed while burning");
    t.field("zombieScreamEnd", &ZombieAI::zombieScreamEnd).doc("played once when a burning zombie dies");
    t.field("headObject", &ZombieAI::headObject);
    t.field("headSplatterObject", &ZombieAI::headSplatterObject);
    t.field("centerOfMass", &ZombieAI::centerOfMass);
    t.field("speed", &ZombieAI::speed).units("metres per second").min(0);
    t.field("maxSpeedVariation", &ZombieAI::maxSpeedVariation).units("metres per second").min(0);
    t.field("acceleration", &ZombieAI::acceleration).units("metres per second squared").min(0);
    t.field("maxAccelerationVariation", &ZombieAI::maxAccelerationVariation).units("metres per second squared").min(0);
    t.field("isJumper", &ZombieAI::isJumper);
    t.field("updateWaypointPositionContinusly", &ZombieAI::updateWaypointPositionContinusly);
    t.field("showJumpingAnimation", &ZombieAI::showJumpingAnimation);
    t.field("attacksCriticalItem", &ZombieAI::attacksCriticalItem);
    t.field("customWaypoint", &ZombieAI::customWaypoint);
    t.field("customWaypoints", &ZombieAI::customWaypoints);
    t.field("waypointAdjustment", &ZombieAI::waypointAdjustment).units("metres");
    t.field("extraHeath", &ZombieAI::extraHeath);
    t.field("forceFaceWaypoint", &ZombieAI::forceFaceWaypoint);
    t.field("delayedStartInSeconds", &ZombieAI::delayedStartInSeconds).units("seconds").min(0);
    t.field("attackWaypoint", &ZombieAI::attackWaypoint);

    t.method("NotifyMeOnDisable", &ZombieAI::NotifyMeOnDisable);
    t.method("Kill", &ZombieAI::Kill);
    t.method("KillGrenade", &ZombieAI::KillGrenade);
    t.method("TriggerAttack", &ZombieAI::TriggerAttack);
    t.method("ReloadLevelIfAlive", &ZombieAI::ReloadLevelIfAlive);
    t.method("SelectWaypoint", &ZombieAI::SelectWaypoint);
    t.method("DisableAllColliders", &ZombieAI::DisableAllColliders);
    t.method("OnParticleCollision", &ZombieAI::OnParticleCollision);
    t.routine("StartMovement", &ZombieAI::StartMovement);
    t.routine("SlowFlameOff", &ZombieAI::SlowFlameOff);
    t.routine("DelayedDestory", &ZombieAI::DelayedDestory);
}

}  // namespace game
