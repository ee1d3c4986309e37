/*
 * Flies a rocket, sets off its blast once and removes it. The start step sets rocketActive and
 * launches the burn routine; update pushes the body while that flag holds, and the routine clears
 * it when the burn ends. Collision and fuse trigger both lead to Detonate, where detionated lets
 * the blast run a single time. Detonate stops and hides the rocket, sends "Kill" to what it
 * reached, and leaves the removal to a second routine timed by the blast sound.
 */
#include "game/weapons/rocket.hpp"

#include <unordered_set>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/render_data/trail_renderer.hpp"
#include "engine/time/time.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/object_names.hpp"
#include "game/enemies/message_names.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void Rocket::start() {
    gm = GameManager::GetStaticGameManager(engine());
    // The fuse takes its radius here, once. A later change of explosionRadius alters the blast but
    // not the trigger sphere.
    if (rg::SphereCollider* fuse = explosionCollider.get()) fuse->set_radius(explosionRadius);
    rocketActive = true;
    start_routine(routine::RocketMotor, RocketMotor());
}

// Clearing rocketActive is what stops the push in update. The body's gravity setting stays as the
// template has it until the burn is over.
rg::Routine Rocket::RocketMotor() {
    co_await wait(rocketBurnTime);
    rocketActive = false;
    if (rg::RigidBody* body = game_object().get<rg::RigidBody>()) body->set_use_gravity(true);
}

void Rocket::update() {
    if (!rocketActive) return;
    // Scaling by the frame time keeps the push per second the same at any frame rate: with
    // rocketSpeed 100 and frames of 0.02 s, each frame gives 2 newton-seconds, and 50 frames give
    // 100.
    if (rg::RigidBody* body = game_object().get<rg::RigidBody>())
        body->add_relative_force(glm::vec3(0.0f, 0.0f, rocketSpeed * engine().time().delta_time()),
                                 rg::ForceMode::impulse);
}

void Rocket::on_collision_enter(const rg::Collision&) { Detonate(); }

void Rocket::on_trigger_enter(rg::Collider& other) {
    if (other.game_object().transform().root().game_object().name() == object_names::Enemies) Detonate();
}

void Rocket::Detonate() {
    engine().log().info("Detonate()");
    if (detionated) return;
    // The centre is taken once, so the effect and the overlap query use the same point.
    const glm::vec3 centre = transform().position();
    if (const rg::GameObject* effect = explosionPrefab.get())
        rg::instantiate(*effect, centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &game_object());

    // The speed is cleared first, then the body becomes kinematic, so forces and gravity no longer
    // move the spent rocket while its sound plays.
    if (rg::RigidBody* body = game_object().get<rg::RigidBody>()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_kinematic(true);
    }
    if (explosionFX.set())
        if (rg::AudioSource* source = game_object().get_in_children<rg::AudioSource>())
            source->play_one_shot(explosionFX);
    for (rg::TrailRenderer* trail : game_object().get_all_in_children<rg::TrailRenderer>()) trail->set_enabled(false);
    for (rg::MeshRenderer* mesh : game_object().get_all_in_children<rg::MeshRenderer>()) mesh->set_enabled(false);

    if (rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>()) {
        // "Kill" goes up from each collider reached, but an object hears it once however many
        // of its colliders (a zombie's hit boxes) lie in the radius: every object on the way
        // up is listed once, first seen first. Handles, since a "Kill" may remove what the
        // next one belongs to.
        std::vector<rg::Ref<rg::GameObject>> reached;
        std::unordered_set<const rg::GameObject*> listed;
        for (rg::Collider* collider : physics->overlap_sphere(centre, explosionRadius, rg::all_layers, true)) {
            if (&collider->game_object() == &game_object()) continue;
            // The climb ends at the first ancestor already listed, because that ancestor's own
            // parents were listed with it. Two hit boxes under one zombie: the first adds itself,
            // the zombie and the parents above; the second adds only itself. No message goes out
            // until the list is complete, so the raw addresses in the set stay valid while it is
            // filled.
            for (rg::GameObject* o = &collider->game_object(); o && listed.insert(o).second; o = o->parent())
                reached.emplace_back(o);
        }
        for (rg::Ref<rg::GameObject>& object : reached)
            if (rg::GameObject* o = object.get()) rg::send_message(*o, msg::Kill);
    }
    start_routine(routine::RocketDelayedDestory, DelayedDestory(explosion_length()));
    rocketActive = false;
    detionated = true;
}

rg::Routine Rocket::DelayedDestory(float seconds) {
    co_await wait(seconds);
    engine().world().destroy(game_object());
}

// Gives the time the spent rocket stays. The clip is resolved here only if it is not loaded yet,
// names an asset and has not failed before; with no clip the result is 0 and the removal routine
// waits 0 seconds.
float Rocket::explosion_length() {
    if (!explosionFX.clip && !explosionFX.asset.empty() && !explosionFX.failed)
        if (rg::AudioSystem* audio = engine().system<rg::AudioSystem>())
            audio->resolve_clip(explosionFX, "Rocket on '" + game_object().name() + "'");
    return explosionFX.clip ? static_cast<float>(explosionFX.clip->length()) : 0.0f;
}

void Rocket::describe(rg::TypeBuilder<Rocket>& t) {
    t.field("rocketSpeed", &Rocket::rocketSpeed).units("newton-seconds per second");
    t.field("rocketBurnTime", &Rocket::rocketBurnTime).units("seconds").min(0);
    t.field("explosionFX", &Rocket::explosionFX);
    t.field("explosionRadius", &Rocket::explosionRadius).units("metres").min(0);
    t.field("explosionPrefab", &Rocket::explosionPrefab);
    t.field("explosionCollider", &Rocket::explosionCollider);
    t.field("rocketActive", &Rocket::rocketActive);
    t.field("detionated", &Rocket::detionated);
    t.method("Detonate", &Rocket::Detonate);
    t.routine(routine::RocketMotor, &Rocket::RocketMotor);
    t.routine(routine::RocketDelayedDestory, &Rocket::DelayedDestory);
}

}  // namespace game
