/*
 * Supplies what the older zombie does in its own way on top of ZombieBase: setup, target search,
 * walking pace, the test for attacking on arrival and the reaction to touch. The manager fetched
 * in awake is read in start, which also finds the agent and animator before the approach begins.
 * The attacking flag ties the rest together: TriggerAttack sets it, and both the arrival test and
 * the touch reaction check it.
 */
#include "game/enemies/zombie_ai.hpp"

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/message_names.hpp"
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
    TakeCountdownTemplate();
    gm = GameManager::GetStaticGameManager(engine());
}

void ZombieAI::start() {
    flameObj = nullptr;
    // The scream gets a source of its own, added at run time, and flameImpact keeps hold of it.
    auto& scream = game_object().add<rg::AudioSource>();
    scream.clip = zombieScream;
    flameImpact = &scream;
    // Written to state shared through the engine, which PlayerMoves reads back; without a manager
    // the shared value stays as it was.
    if (gm) engine().shared<ZombieAI>().playerMoves = gm->playerMoves;
    // This adds to the current health, so running start twice would count the extra twice.
    health += extraHeath;

    // The object must carry an agent, because ShouldAttackOnArrival and SetWalkPace use it without
    // a null test; the animator may be missing.
    agent = game_object().get<rg::NavMeshAgent>();
    anim = game_object().get<rg::Animator>();
    BeginApproach();
}

// --- target choice ---

glm::vec3 ZombieAI::GetClosestWaypoint() {
    rg::Log& log = engine().log();
    return ClosestAttackPoint(engine(), transform().position(),
                              [&log](const rg::GameObject& child) { log.info("waypointMostClose " + child.name()); });
}

// --- each frame ---

bool ZombieAI::PlayerMoves() const { return engine().shared<ZombieAI>().playerMoves; }

float ZombieAI::ArrowDistance() const { return kArrowDistance; }

bool ZombieAI::ShouldAttackOnArrival(float distance) const {
    // Outside customMultiple the goal test passes at once. On a route of 4 entries only index 3
    // within 3 m passes. The empty test must come before size() - 1, which would wrap round to a
    // huge number for an empty route.
    const bool at_goal = attackWaypoint != enumAttackWaypoints::customMultiple ||
                         (distance <= kRouteArrival && !customWaypoints.empty() &&
                          static_cast<std::size_t>(waypointIndex) == customWaypoints.size() - 1);
    // The zombie must stand exactly still. The link test at the end keeps one that is on a jump
    // link from attacking there, even if its velocity reads zero.
    return !attacksPlayer && agent->velocity() == glm::vec3(0.0f) && !restarting && health > 0.0f && !attacking &&
           startedWalking && at_goal && elapsedTime > kArrivalAttackWait && !agent->on_off_mesh_link();
}

void ZombieAI::SetWalkPace() {
    // Takes the speed the agent wants, not the actual velocity that the arrival test looks at, so
    // the two can differ.
    if (anim) anim->set_float(anim_params::Speed, glm::length(agent->desired_velocity()));
}

// --- the attack and the restarts ---

void ZombieAI::TriggerAttack() {
    if (anim) anim->set_trigger(anim_params::Attack);
    AddAttackFlash();
    ShowBreachCountdown();
    if (auto* indicators = Indicators()) indicators->add_indicator(&transform(), 0);
    attacking = true;
}

bool ZombieAI::ReactToTouch(const rg::GameObject& other) {
    // A restart object ends the handling with true; touching an attack target still returns false.
    if (RestartOnRestartObject(other)) return true;
    if (other.compare_tag(tags::Player) || other.compare_tag(tags::VIP) || other.compare_tag(tags::AF1)) {
        // Recorded even during an attack, so a zombie that touched a VIP first still notes the
        // player.
        if (other.compare_tag(tags::Player)) attacksPlayer = true;
        if (!attacking) TriggerAttack();
    }
    return false;
}

// --- type description ---

void ZombieAI::describe(rg::TypeBuilder<ZombieAI>& t) {
    t.inherit<ZombieBase>();
    t.field("grownsAudio", &ZombieAI::grownsAudio).doc("the groaning source, stopped at death");
    t.field("zombieScream", &ZombieAI::zombieScream).doc("screamed while burning");
    t.field("zombieScreamEnd", &ZombieAI::zombieScreamEnd).doc("played once when a burning zombie dies");
    t.field("headObject", &ZombieAI::headObject);
    t.field("headSplatterObject", &ZombieAI::headSplatterObject);
    t.field("centerOfMass", &ZombieAI::centerOfMass);

    // This name is a literal, unlike the routine's shared constant below, so it must match the
    // sender's spelling exactly.
    t.method("OnParticleCollision", &ZombieAI::OnParticleCollision);
    t.routine(routine::SlowFlameOff, &ZombieAI::SlowFlameOff);
}

}  // namespace game
