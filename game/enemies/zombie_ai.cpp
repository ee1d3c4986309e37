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
#include "game/enemies/zombie_common.hpp"
#include "game/enemies/zombie_waypoints.hpp"

namespace game {

namespace {

/// The older zombie gets its off-screen arrow from further away than ZombieAIv2, metres.
constexpr float kArrowDistance = 15.0f;
/// Reaching the last route entry within this distance, metres, counts as arrival.
constexpr float kRouteArrival = 3.0f;
/// The attack on arrival waits this long after the first frame, seconds (the start delay is
/// not added).
constexpr float kArrivalAttackWait = 3.0f;

}  // namespace

// --- creation and first frame ---

void ZombieAI::awake() {
    if (rg::GameObject* countdown_template = CountdownTemplate(engine(), game_object()))
        countdownPrefab = countdown_template;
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
    BeginApproach(*this);
}

rg::Routine ZombieAI::StartMovement() { return StartMovementSteps(*this); }

// --- target choice ---

void ZombieAI::SelectWaypoint() { SelectAttackWaypoint(*this); }

glm::vec3 ZombieAI::GetClosestWaypoint() {
    rg::Log& log = engine().log();
    return ClosestAttackPoint(engine(), transform().position(),
                              [&log](const rg::GameObject& child) { log.info("waypointMostClose " + child.name()); });
}

rg::Transform* ZombieAI::GetWaypoint(int index) { return AttackWaypointTransform(engine(), index); }

void ZombieAI::NotifyMeOnDisable(rg::GameObject* node) { notifyMeNode = node; }

// --- each frame ---

void ZombieAI::update() {
    if (!BeginFrame(*this)) return;

    rg::Camera* camera = rg::Camera::main(engine());
    const float camera_distance =
        camera ? glm::distance(transform().position(), camera->transform().position()) : 0.0f;
    ApplyRestartRules(*this, camera);

    float distance = 0.0f;
    FollowRoute(*this, distance, kWaypointRadius);

    if (camera && !engine().shared<ZombieAI>().playerMoves && !offscreenIndicator && camera_distance < kArrowDistance) {
        if (auto* indicators = OffscreenIndicators(engine())) indicators->add_indicator(&transform(), 0);
        offscreenIndicator = true;
    }

    FaceCustomWaypoint(*this);

    if (ShouldAttackOnArrival(distance)) TriggerAttack();

    if ((health <= 0.0f || !alive) && attacking && hfEffect && hf) hf->flash_off();

    if (health <= 0.0f && alive) ProcessDeath();

    UpdateJumpAnimation(*this);

    if (anim) anim->set_float("Speed", glm::length(agent->desired_velocity()));

    elapsedTime += engine().time().delta_time();
}

bool ZombieAI::ShouldAttackOnArrival(float distance) const {
    const bool at_goal = attackWaypoint != enumAttackWaypoints::customMultiple ||
                         (distance <= kRouteArrival && !customWaypoints.empty() &&
                          static_cast<std::size_t>(waypointIndex) == customWaypoints.size() - 1);
    return !attacksPlayer && agent->velocity() == glm::vec3(0.0f) && !restarting && health > 0.0f && !attacking &&
           startedWalking && at_goal && elapsedTime > kArrivalAttackWait && !agent->on_off_mesh_link();
}

// --- the attack and the restarts ---

void ZombieAI::TriggerAttack() {
    if (anim) anim->set_trigger("Attack");
    AddAttackFlash(*this);
    ShowBreachCountdown(*this);
    if (auto* indicators = OffscreenIndicators(engine())) indicators->add_indicator(&transform(), 0);
    attacking = true;
}

void ZombieAI::ReloadLevel() {
    if (gm) gm->ReloadLevel();
}

void ZombieAI::ReloadLevelIfAlive() {
    if (health > 0.0f) ReloadLevel();
}

bool ZombieAI::ReactToTouch(const rg::GameObject& other) {
    if (RestartOnRestartObject(*this, other)) return true;
    if (other.compare_tag("Player") || other.compare_tag("VIP") || other.compare_tag("AF1")) {
        if (other.compare_tag("Player")) attacksPlayer = true;
        if (!attacking) TriggerAttack();
    }
    return false;
}

void ZombieAI::on_collision_enter(const rg::Collision& collision) {
    HandleCollision(*this, collision, &ZombieAI::ReactToTouch);
}

void ZombieAI::on_trigger_enter(rg::Collider& other) { HandleTrigger(*this, other, &ZombieAI::ReactToTouch); }

// --- barriers ---

rg::Routine ZombieAI::BreakBarrier(rg::Ref<Barrier> barrier) { return BreakBarrierSteps(*this, barrier); }

rg::Routine ZombieAI::CrackBarrier(rg::Ref<Barrier> barrier) { return CrackBarrierSteps(barrier); }

// --- type description ---

void ZombieAI::describe(rg::TypeBuilder<ZombieAI>& t) {
    t.requires_asset(kCountdownTemplate, "template");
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
