#include "game/enemies/zombie_ai_v2.hpp"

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
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/debug_lines.hpp"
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

/// An approaching zombie this close to the camera, metres, gets its off-screen arrow.
constexpr float kArrowDistance = 12.0f;
/// The attack on arrival waits this long after the start delay, seconds.
constexpr float kArrivalAttackWait = 3.0f;
constexpr double kPlayerRestartDelay = 0.1;

struct BonePaths {
    const char* root;
    const char* head;
};

BonePaths bone_paths(int model_structure) {
    if (model_structure == 1)
        return {"Group/Main/DeformationSystem/Root_M",
                "Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M/Neck_M/Head_M"};
    return {"BonesGRP/DeformationSystem/Root_M",
            "BonesGRP/DeformationSystem/Root_M/Spine1_M/Spine1Part1_M/Spine1Part2_M/Chest_M/Neck_M/Head_M"};
}

float distance_to_camera(const rg::Transform& t, const rg::Camera& camera) {
    return glm::distance(t.position(), camera.transform().position());
}

}  // namespace

// --- creation and first frame ---

void ZombieAIv2::awake() {
    rb = game_object().get<rg::RigidBody>();
    if (rg::GameObject* countdown_template = CountdownTemplate(engine(), game_object()))
        countdownPrefab = countdown_template;

    audioSource = game_object().get<rg::AudioSource>();
    if (audioSource) {
        audioSource->clip = grownsAudio;
        if (grownsAudio.set()) audioSource->play();
    }

    const BonePaths paths = bone_paths(modelStructure);
    if (rg::Transform* head = transform().find(paths.head)) {
        headObject = &head->game_object();
        headSplatterObject = &head->game_object();
    }
    centerOfMass = transform().find(paths.root);
    indicatorRoot = &transform();

    if (attacksPresident)
        if (rg::GameObject* president = engine().world().find_with_tag("VIP")) customWaypoint = &president->transform();

    gm = GameManager::GetStaticGameManager(engine());
}

void ZombieAIv2::start() {
    if (gm) {
        engine().shared<ZombieAIv2>().playerMoves = gm->playerMoves;
        attacksPlayer = gm->AttacksPlayerMission;
    }
    health += extraHeath;

    agent = game_object().get<rg::NavMeshAgent>();
    anim = game_object().get<rg::Animator>();
    if (anim) anim->set_bool("Killed", false);
    BeginApproach(*this);
}

rg::Routine ZombieAIv2::StartMovement() { return StartMovementSteps(*this); }

// --- target choice ---

void ZombieAIv2::SelectWaypoint() { SelectAttackWaypoint(*this); }

glm::vec3 ZombieAIv2::GetClosestWaypoint() { return ClosestAttackPoint(engine(), transform().position()); }

rg::Transform* ZombieAIv2::GetWaypoint(int index) { return AttackWaypointTransform(engine(), index); }

void ZombieAIv2::NotifyMeOnDisable(rg::GameObject* node) { notifyMeNode = node; }

// --- each frame ---

void ZombieAIv2::update() {
    DrawEditorAid();
    // 1-3. Nothing runs while the agent is off or a barrier is being broken; a moving custom
    // target; first movement.
    if (!BeginFrame(*this)) return;

    // 4. Restart rules.
    ApplyRestartRules(*this, rg::Camera::main(engine()));

    // 5. Route progress.
    float distance = 0.0f;
    if (FollowRoute(*this, distance, kWaypointMax)) engine().log().info("Agent moved to the next waypoint");

    // 6. The arrow on approach.
    if (rg::Camera* camera = rg::Camera::main(engine());
        camera && !engine().shared<ZombieAIv2>().playerMoves && !offscreenIndicator &&
        distance_to_camera(transform(), *camera) < kArrowDistance) {
        if (auto* indicators = OffscreenIndicators(engine())) indicators->add_indicator(indicatorRoot, 0);
        offscreenIndicator = true;
    }

    // 7. Facing the waypoint's orientation while attacking.
    FaceCustomWaypoint(*this);

    // 8. The attack on arrival.
    if (ShouldAttackOnArrival(distance)) TriggerAttack();

    // 9. The outline goes off with the zombie's life.
    if ((health <= 0.0f || !alive) && attacking && hfEffect && hf) hf->flash_off();

    // 10. Death processing.
    if (health <= 0.0f && alive) ProcessDeath();

    // 11. Jump links.
    UpdateJumpAnimation(*this);

    // 12. The walk pace for the animation.
    if (alive && anim) anim->set_float("AgentSpeed", glm::length(agent->desired_velocity()));

    // 13.
    elapsedTime += engine().time().delta_time();
}

bool ZombieAIv2::ShouldAttackOnArrival(float distance) const {
    const bool at_goal = attackWaypoint != enumAttackWaypoints::customMultiple ||
                         (distance < kWaypointMax && !customWaypoints.empty() &&
                          static_cast<std::size_t>(waypointIndex) == customWaypoints.size() - 1);
    return at_goal && agent->velocity() == glm::vec3(0.0f) && !restarting && health > 0.0f && !attacking &&
           startedWalking && !attacksPresident && elapsedTime > delayedStartInSeconds + kArrivalAttackWait &&
           !agent->on_off_mesh_link();
}

void ZombieAIv2::on_animator_move(rg::Animator& animator) {
    const float dt = engine().time().delta_time();
    if (!agent || !anim || dt <= 0.0f) return;
    // The clip sets the pace; the agent's path sets the way. Taking the clip's own direction
    // would walk the zombie wherever it happens to face, since the agent turns it toward the
    // velocity it is given.
    const glm::vec3 step = animator.delta_position() / dt;
    const glm::vec3 way{agent->desired_velocity().x, 0.0f, agent->desired_velocity().z};
    const float pace = glm::length(glm::vec3(step.x, 0.0f, step.z));
    if (glm::length(way) > 1e-6f)
        agent->set_velocity(glm::normalize(way) * pace);
    else
        agent->set_velocity(step);
}

// --- the attack and the restarts ---

void ZombieAIv2::TriggerAttack() {
    if (!startedMovement) return;
    if (anim) anim->set_trigger("Attack");
    if (audioSource && attackAudio.set()) audioSource->play_one_shot(attackAudio);

    AddAttackFlash(*this);

    if (!restarting) {
        ShowBreachCountdown(*this);
        if (auto* indicators = OffscreenIndicators(engine())) indicators->add_indicator(indicatorRoot, 0);
    }
    attacking = true;
}

void ZombieAIv2::ReloadLevel() {
    if (gm) gm->ReloadLevel();
}

void ZombieAIv2::ReloadLevelIfAlive() {
    if (health > 0.0f) ReloadLevel();
}

rg::Routine ZombieAIv2::VIPAttackRestart() {
    if (!attacking) TriggerAttack();
    co_await wait(kPlayerRestartDelay);
    ReloadLevel();
}

bool ZombieAIv2::ReactToTouch(const rg::GameObject& other) {
    if (RestartOnRestartObject(*this, other)) return true;
    if (other.compare_tag("Player") || other.compare_tag("VIP")) {
        restarting = true;
        start_routine("VIPAttackRestart", VIPAttackRestart());
        return true;
    }
    if (other.compare_tag("AF1") && !attacking) TriggerAttack();
    return false;
}

void ZombieAIv2::on_collision_enter(const rg::Collision& collision) {
    HandleCollision(*this, collision, &ZombieAIv2::ReactToTouch);
}

void ZombieAIv2::on_trigger_enter(rg::Collider& other) { HandleTrigger(*this, other, &ZombieAIv2::ReactToTouch); }

// --- barriers ---

rg::Routine ZombieAIv2::BreakBarrier(rg::Ref<Barrier> barrier) { return BreakBarrierSteps(*this, barrier); }

rg::Routine ZombieAIv2::CrackBarrier(rg::Ref<Barrier> barrier) { return CrackBarrierSteps(barrier); }

// --- the authoring aid ---

void ZombieAIv2::DrawEditorAid() {
    auto& lines = engine().shared<rg::DebugLines>();
    const rg::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec3 self = transform().position();
    const rg::Transform* first = !customWaypoints.empty() ? customWaypoints.front().get() : customWaypoint.get();
    if (first) lines.line(self, first->position(), red);
    if (attackWaypoint == enumAttackWaypoints::customMultiple)
        for (std::size_t i = 1; i < customWaypoints.size(); ++i)
            if (customWaypoints[i - 1] && customWaypoints[i])
                lines.line(customWaypoints[i - 1]->position(), customWaypoints[i]->position(), red);
    if (!IsNoPoint(waypoint)) lines.line(self, waypoint, red);
}

// --- type description ---

void ZombieAIv2::describe(rg::TypeBuilder<ZombieAIv2>& t) {
    t.requires_asset(kCountdownTemplate, "template");
    t.field("grownsAudio", &ZombieAIv2::grownsAudio).doc("groan played from creation");
    t.field("zombieDeathClips", &ZombieAIv2::zombieDeathClips).doc("death cries, one picked at random");
    t.field("attackAudio", &ZombieAIv2::attackAudio).doc("played once when the attack starts");
    t.field("speed", &ZombieAIv2::speed).units("metres per second").min(0);
    t.field("maxSpeedVariation", &ZombieAIv2::maxSpeedVariation).units("metres per second").min(0);
    t.field("acceleration", &ZombieAIv2::acceleration).units("metres per second squared").min(0);
    t.field("maxAccelerationVariation", &ZombieAIv2::maxAccelerationVariation).units("metres per second squared").min(0);
    t.field("isJumper", &ZombieAIv2::isJumper).doc("restarts the level within 7 m of the camera or when attacking");
    t.field("updateWaypointPositionContinusly", &ZombieAIv2::updateWaypointPositionContinusly)
        .doc("mode custom: follow a moving target");
    t.field("showJumpingAnimation", &ZombieAIv2::showJumpingAnimation);
    t.field("attacksPlayer", &ZombieAIv2::attacksPlayer).doc("replaced by the level manager's AttacksPlayerMission");
    t.field("attacksCriticalItem", &ZombieAIv2::attacksCriticalItem);
    t.field("customWaypoint", &ZombieAIv2::customWaypoint);
    t.field("customWaypoints", &ZombieAIv2::customWaypoints);
    t.field("waypointAdjustment", &ZombieAIv2::waypointAdjustment).units("metres");
    t.field("extraHeath", &ZombieAIv2::extraHeath).doc("added to the starting health of 100");
    t.field("forceFaceWaypoint", &ZombieAIv2::forceFaceWaypoint);
    t.field("delayedStartInSeconds", &ZombieAIv2::delayedStartInSeconds).units("seconds").min(0);
    t.field("attackWaypoint", &ZombieAIv2::attackWaypoint);
    t.field("modelStructure", &ZombieAIv2::modelStructure).doc("1: Group/Main skeleton; other: BonesGRP skeleton");
    t.field("attacksPresident", &ZombieAIv2::attacksPresident);

    t.method("NotifyMeOnDisable", &ZombieAIv2::NotifyMeOnDisable);
    t.method("Kill", &ZombieAIv2::Kill);
    t.method("KillGrenade", &ZombieAIv2::KillGrenade);
    t.method("TriggerAttack", &ZombieAIv2::TriggerAttack);
    t.method("ReloadLevelIfAlive", &ZombieAIv2::ReloadLevelIfAlive);
    t.method("SelectWaypoint", &ZombieAIv2::SelectWaypoint);
    t.method("PlayDeathAudio", &ZombieAIv2::PlayDeathAudio);
    t.method("DisableAllColliders", &ZombieAIv2::DisableAllColliders);
    t.routine("StartMovement", &ZombieAIv2::StartMovement);
    t.routine("VIPAttackRestart", &ZombieAIv2::VIPAttackRestart);
    t.routine("DelayedDestory", &ZombieAIv2::DelayedDestory);
}

}  // namespace game
