/*
 * Takes one kind of zombie from creation to its attack by filling in the hooks that ZombieBase
 * calls. awake finds the sound source, the bones and the target; start then reads the level
 * manager's settings, looks up the agent and animator and calls BeginApproach, which needs them.
 * From there ZombieBase::update asks ShouldAttackOnArrival and calls TriggerAttack, while
 * on_animator_move separately feeds the animation's pace to the agent. Touches arrive through
 * ReactToTouch, which may start the attack or the restart routine. These paths share the flags
 * `startedMovement`, `startedWalking`, `attacking` and `restarting`, which decide who may still
 * act.
 */
#include "game/enemies/zombie_ai_v2.hpp"

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/object_names.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/message_names.hpp"
#include "game/enemies/zombie_waypoints.hpp"

namespace game {

namespace {

/// An approaching zombie this close to the camera, metres, gets its off-screen arrow.
constexpr float kArrowDistance = 12.0f;
/// The attack on arrival waits this long after the start delay, seconds.
constexpr float kArrivalAttackWait = 3.0f;
// Time between touching the player or a VIP object and the level reload, seconds.
constexpr double kPlayerRestartDelay = 0.1;

// Paths of the two bones that awake looks up, relative to the zombie's own transform.
struct BonePaths {
    std::string_view root;
    std::string_view head;
};

// Any number but 1, zero and negatives included, selects the second skeleton, so there is always a
// pair of paths to try.
BonePaths bone_paths(int model_structure) {
    if (model_structure == 1) return {object_names::GroupRigRoot, object_names::GroupRigHead};
    return {object_names::BonesRigRoot, object_names::BonesRigHead};
}

}  // namespace

// --- creation and first frame ---

void ZombieAIv2::awake() {
    rb = game_object().get<rg::RigidBody>();
    TakeCountdownTemplate();

    audioSource = game_object().get<rg::AudioSource>();
    if (audioSource) {
        audioSource->clip = grownsAudio;
        if (grownsAudio.set()) audioSource->play();
    }

    const BonePaths paths = bone_paths(modelStructure);
    // A model without this bone leaves both references unset, so code that hides the head must
    // check first.
    if (rg::Transform* head = transform().find(paths.head)) {
        headObject = &head->game_object();
        headSplatterObject = &head->game_object();
    }
    centerOfMass = transform().find(paths.root);
    indicatorRoot = &transform();

    // Without a VIP object in the world at this moment, customWaypoint keeps the value set in the
    // editor.
    if (attacksPresident)
        if (rg::GameObject* president = engine().world().find_with_tag(tags::VIP)) customWaypoint = &president->transform();

    gm = GameManager::GetStaticGameManager(engine());
}

void ZombieAIv2::start() {
    // Without a level manager the editor's attacksPlayer stands and the class-wide playerMoves is
    // left as it was.
    if (gm) {
        engine().shared<ZombieAIv2>().playerMoves = gm->playerMoves;
        attacksPlayer = gm->AttacksPlayerMission;
    }
    // Added on the first frame rather than in awake, so a change made to extraHeath between the
    // two still counts. A starting health of 100 with extraHeath 50 gives 150.
    health += extraHeath;

    agent = game_object().get<rg::NavMeshAgent>();
    anim = game_object().get<rg::Animator>();
    if (anim) anim->set_bool(anim_params::Killed, false);
    BeginApproach();
}

// --- each frame ---

bool ZombieAIv2::PlayerMoves() const { return engine().shared<ZombieAIv2>().playerMoves; }

float ZombieAIv2::ArrowDistance() const { return kArrowDistance; }

void ZombieAIv2::OnRouteEntryReached() { engine().log().info("Agent moved to the next waypoint"); }

void ZombieAIv2::SetWalkPace() {
    // Uses the velocity the path asks for, not the one the agent has reached. The agent is not
    // checked because ZombieBase::update returns early without one.
    if (alive && anim) anim->set_float(anim_params::AgentSpeed, glm::length(agent->desired_velocity()));
}

bool ZombieAIv2::ShouldAttackOnArrival(float distance) const {
    // Outside customMultiple the goal test passes at once, and standing still is what marks
    // arrival. On a route of three entries waypointIndex must be 2 and the distance below 2.5 m.
    // The empty check must stay ahead of `size() - 1`, which would wrap round on an empty route.
    const bool at_goal = attackWaypoint != enumAttackWaypoints::customMultiple ||
                         (distance < kWaypointMax && !customWaypoints.empty() &&
                          static_cast<std::size_t>(waypointIndex) == customWaypoints.size() - 1);
    // `startedWalking` keeps a zombie that has not set off yet from counting as arrived, and the
    // link test does the same for one halted on a jump. With a start delay of 2 s, nothing happens
    // until elapsedTime passes 5 s.
    return at_goal && agent->velocity() == glm::vec3(0.0f) && !restarting && health > 0.0f && !attacking &&
           startedWalking && !attacksPresident && elapsedTime > delayedStartInSeconds + kArrivalAttackWait &&
           !agent->on_off_mesh_link();
}

void ZombieAIv2::on_animator_move(rg::Animator& animator) {
    const float dt = engine().time().delta_time();
    // The frame time is a divisor below, so a frame of zero length has to leave here.
    if (!agent || !anim || dt <= 0.0f) return;
    // The clip sets the pace; the agent's path sets the way. Taking the clip's own direction
    // would walk the zombie wherever it happens to face, since the agent turns it toward the
    // velocity it is given.
    const glm::vec3 step = animator.delta_position() / dt;
    // Height is dropped from both path and step, so only ground speed counts. A clip moving 0.05 m
    // in a 0.025 s frame gives 2 m/s along the path.
    const glm::vec3 way{agent->desired_velocity().x, 0.0f, agent->desired_velocity().z};
    const float pace = glm::length(glm::vec3(step.x, 0.0f, step.z));
    // Normalising a zero vector gives no valid direction, so without a path the clip's own step is
    // used.
    if (glm::length(way) > 1e-6f)
        agent->set_velocity(glm::normalize(way) * pace);
    else
        agent->set_velocity(step);
}

// --- the attack and the restarts ---

void ZombieAIv2::TriggerAttack() {
    if (!startedMovement) return;
    if (anim) anim->set_trigger(anim_params::Attack);
    if (audioSource && attackAudio.set()) audioSource->play_one_shot(attackAudio);

    AddAttackFlash();

    // An attack that comes from VIPAttackRestart finds `restarting` already set, so no countdown
    // or arrow appears just before the reload.
    if (!restarting) {
        ShowBreachCountdown();
        if (auto* indicators = Indicators()) indicators->add_indicator(indicatorRoot, 0);
    }
    attacking = true;
}

rg::Routine ZombieAIv2::VIPAttackRestart() {
    // Before the start delay is over TriggerAttack does nothing, yet the reload below still
    // follows.
    if (!attacking) TriggerAttack();
    co_await wait(kPlayerRestartDelay);
    ReloadLevel();
}

bool ZombieAIv2::ReactToTouch(const rg::GameObject& other) {
    if (RestartOnRestartObject(other)) return true;
    if (other.compare_tag(tags::Player) || other.compare_tag(tags::VIP)) {
        // Must be set before the routine starts, because TriggerAttack reads it, and it also holds
        // off the attack on arrival.
        restarting = true;
        start_routine(routine::VIPAttackRestart, VIPAttackRestart());
        return true;
    }
    // Unlike the cases above this one returns false, so on_trigger_enter goes on to its barrier
    // check.
    if (other.compare_tag(tags::AF1) && !attacking) TriggerAttack();
    return false;
}

// --- the authoring aid ---

void ZombieAIv2::BeforeFrameSteps() {
    auto& lines = engine().shared<rg::DebugLines>();
    if (!lines.shown) return;  // a route per zombie per frame is worth skipping when unseen
    const rg::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec3 self = transform().position();
    const rg::Transform* first = !customWaypoints.empty() ? customWaypoints.front().get() : customWaypoint.get();
    if (first) lines.line(self, first->position(), red);
    // Starts at 1 because each line joins an entry to the one before it: three entries give two
    // lines. An empty entry drops the lines on both sides of it.
    if (attackWaypoint == enumAttackWaypoints::customMultiple)
        for (std::size_t i = 1; i < customWaypoints.size(); ++i)
            if (customWaypoints[i - 1] && customWaypoints[i])
                lines.line(customWaypoints[i - 1]->position(), customWaypoints[i]->position(), red);
    if (!IsNoPoint(waypoint)) lines.line(self, waypoint, red);
}

// --- type description ---

void ZombieAIv2::describe(rg::TypeBuilder<ZombieAIv2>& t) {
    t.inherit<ZombieBase>();
    t.field("grownsAudio", &ZombieAIv2::grownsAudio).doc("groan played from creation");
    t.field("zombieDeathClips", &ZombieAIv2::zombieDeathClips).doc("death cries, one picked at random");
    t.field("attackAudio", &ZombieAIv2::attackAudio).doc("played once when the attack starts");
    t.field("attacksPlayer", &ZombieAIv2::attacksPlayer).doc("replaced by the level manager's AttacksPlayerMission");
    t.field("modelStructure", &ZombieAIv2::modelStructure).doc("1: Group/Main skeleton; other: BonesGRP skeleton");
    t.field("attacksPresident", &ZombieAIv2::attacksPresident);

    t.method("PlayDeathAudio", &ZombieAIv2::PlayDeathAudio);
    // Registered under the same name that ReactToTouch passes to start_routine.
    t.routine(routine::VIPAttackRestart, &ZombieAIv2::VIPAttackRestart);
}

}  // namespace game
