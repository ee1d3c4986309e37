/*
 * Takes the President to his aircraft in two timed stages and reloads the level if he is hit.
 * StartEscape launches EscapeRun, which gives the agent its destination after two waits. update
 * measures the distance to the waypoint separately and starts BoardPlane on arrival. Hits arrive
 * as collisions or triggers, and both paths end in shot, which schedules ReloadLevel.
 */
#include "game/waves/president_controller.hpp"

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/message_names.hpp"
#include "game/waves/blood_splash.hpp"
#include "game/waves/message_names.hpp"

namespace game {

void PresidentController::start() {
    inPlane = false;
    run = false;
    // Agent and animator are taken from this same object; either may be missing, as each later use
    // tests it first.
    agent = game_object().get<rg::NavMeshAgent>();
    animator = game_object().get<rg::Animator>();
}

void PresidentController::StartEscape() { start_routine(routine::EscapeRun, EscapeRun()); }

// The text is set first, its object and the audio follow after 3 seconds, and the run begins 2
// seconds later, 5 seconds in all.
rg::Routine PresidentController::EscapeRun() {
    if (storyText) storyText->text = kEscapeLine;
    co_await wait(3.0);
    if (storyObject) storyObject->set_active(true);
    if (escapeAudioSource) escapeAudioSource->play();
    co_await wait(2.0);
    run = true;
    if (agent && waypoint) agent->set_destination(waypoint->transform().position());
    if (animator) animator->set_trigger(anim_params::Run);
}

void PresidentController::update() {
    if (inPlane || !waypoint) return;
    // A distance of exactly 2 is still outside; 1.9 counts as arrival.
    if (glm::distance(transform().position(), waypoint->transform().position()) >= kArrivalDistance) return;
    if (animator) animator->set_enabled(false);
    if (agent) agent->set_stopped(true);
    // Makes the early return above hold from the next update on, so BoardPlane is started only
    // once per arrival.
    inPlane = true;
    start_routine(routine::BoardPlane, BoardPlane());
}

rg::Routine PresidentController::BoardPlane() {
    co_await wait(2.0);
    if (escapeAudioSource) {
        // The source that played the escape audio is reused, so the new clip must be in place
        // before play.
        escapeAudioSource->clip = af1PackageisSecure;
        escapeAudioSource->play();
    }
    if (gearStatic) gearStatic->set_active(false);
    if (gear) gear->set_active(true);
    if (gearAnimator) gearAnimator->set_enabled(true);
}

void PresidentController::shot(const glm::vec3& hit_point) {
    place_blood_facing_camera(engine(), hit_point);
    if (animator) animator->set_trigger(anim_params::Shot);
    if (agent) agent->set_stopped(true);
    invoke(msg::ReloadLevel, 1.0);
}

void PresidentController::on_collision_enter(const rg::Collision& collision) {
    // Other contacts are ignored. The projectile's own position serves as the hit point for the
    // blood, here and in the trigger callback.
    if (collision.collider && is_player_projectile(*collision.collider))
        shot(collision.collider->transform().position());
}

void PresidentController::on_trigger_enter(rg::Collider& other) {
    if (is_player_projectile(other)) shot(other.transform().position());
}

void PresidentController::ReloadLevel() {
    if (GameManager* gm = GameManager::GetStaticGameManager(engine())) gm->ReloadLevel();
}

void PresidentController::describe(rg::TypeBuilder<PresidentController>& t) {
    t.field("waypoint", &PresidentController::waypoint);
    t.field("storyText", &PresidentController::storyText);
    t.field("storyObject", &PresidentController::storyObject);
    t.field("escapeAudioSource", &PresidentController::escapeAudioSource);
    t.field("af1PackageisSecure", &PresidentController::af1PackageisSecure);
    t.field("gear", &PresidentController::gear);
    t.field("gearStatic", &PresidentController::gearStatic);
    t.field("gearAnimator", &PresidentController::gearAnimator);
    t.method("StartEscape", &PresidentController::StartEscape);
    // Registered under the same msg name that shot passes to invoke, so the two must stay in step.
    t.method(msg::ReloadLevel, &PresidentController::ReloadLevel);
}

}  // namespace game
