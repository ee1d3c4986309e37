/*
 * Turns a player projectile's contact, solid or trigger, into a delayed level restart. Both
 * components filter contacts with is_player_projectile and then schedule their own ReloadLevel by
 * name; that method goes through the shared reload_level helper to the game manager. VIPController
 * also adds blood and an animation before the wait, while AF1 goes straight to the wait.
 */
#include "game/waves/vip_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/message_names.hpp"
#include "game/waves/blood_splash.hpp"

namespace game {

namespace {

void reload_level(rg::Engine& engine) {
    // GetStaticGameManager can give null, and then no restart happens.
    if (GameManager* gm = GameManager::GetStaticGameManager(engine)) gm->ReloadLevel();
}

}  // namespace

void VIPController::start() { animator = game_object().get<rg::Animator>(); }

void VIPController::shot(const glm::vec3& hit_point) {
    place_blood_facing_camera(engine(), hit_point);
    if (animator) animator->set_trigger(anim_params::Shot);
    // The name must be the one that describe registers, since the delayed call is made by name.
    // The 1 s gives the blood and the animation time to be seen.
    invoke(msg::ReloadLevel, 1.0);
}

void VIPController::on_collision_enter(const rg::Collision& collision) {
    // The blood is placed from the projectile's own position, not from a contact point in the
    // collision.
    if (collision.collider && is_player_projectile(*collision.collider))
        shot(collision.collider->transform().position());
}

void VIPController::on_trigger_enter(rg::Collider& other) {
    if (is_player_projectile(other)) shot(other.transform().position());
}

void VIPController::ReloadLevel() { reload_level(engine()); }

void VIPController::describe(rg::TypeBuilder<VIPController>& t) {
    t.method(msg::ReloadLevel, &VIPController::ReloadLevel);
}

void AF1::on_collision_enter(const rg::Collision& collision) {
    if (collision.collider && is_player_projectile(*collision.collider)) invoke(msg::ReloadLevel, 1.0);
}

void AF1::on_trigger_enter(rg::Collider& other) {
    if (is_player_projectile(other)) invoke(msg::ReloadLevel, 1.0);
}

void AF1::ReloadLevel() { reload_level(engine()); }

void AF1::describe(rg::TypeBuilder<AF1>& t) { t.method(msg::ReloadLevel, &AF1::ReloadLevel); }

}  // namespace game
