/*
 * Counts a grenade's fuse down in frame time and sets off the blast when it runs out. start()
 * fills the countdown and fetches the renderer, then update() subtracts each frame's time and
 * calls Explode(). The blast leaves breaking and pushing to a shared helper and finds its victims
 * with a separate sphere query. The object outlives its blast, because a routine started at the
 * end of Explode() has to destroy it later.
 */
#include "game/weapons/grenade.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "engine/view/device.hpp"
#include "game/enemies/message_names.hpp"
#include "game/weapons/blast.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void Grenade::start() {
    // The countdown is a registered field too, but a value given to it before the first frame is
    // replaced here.
    countdown = delay;
    rend = game_object().get<rg::MeshRenderer>();
}

void Grenade::update() {
    countdown -= engine().time().delta_time();
    // The countdown goes on falling below zero after the blast, so the flag is what stops this
    // branch from running again each frame.
    if (countdown <= 0.0f && !hasExploded) {
        Explode();
        hasExploded = true;
    }
}

void Grenade::Explode() {
    engine().shared<rg::Device>().vibrate();
    if (rg::MeshRenderer* renderer = rend.get()) renderer->set_enabled(false);
    const glm::vec3 centre = transform().position();
    if (const rg::GameObject* effect = explosionEffect.get())
        rg::instantiate(*effect, centre, transform().rotation());

    const rg::SceneManager* scenes = engine().system<rg::SceneManager>();
    // Without a scene manager this is false and the ordinary radius applies. The kill reach does
    // not depend on the scene: with the default values a body 11 metres away in that level is
    // beyond the push reach of 10 but inside the kill reach of 12.
    const bool ccb_level = scenes && scenes->active_index() == kCCBSceneIndex;
    break_and_push(engine(), centre, ccb_level ? CCBRadius : radius, force);

    // Colliders with no attached rigid body are skipped, and the message goes to the body's object
    // rather than to the collider's own.
    if (rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>()) {
        // One message per collider in reach: a zombie's hit boxes each tell it, and it dies once.
        for (rg::Collider* collider : physics->overlap_sphere(centre, explosionRadius))
            if (rg::RigidBody* body = collider->attached_rigidbody())
                rg::send_message(body->game_object(), msg::KillGrenade);
    }
    start_routine(routine::GrenadeDelayedDestory, DelayedDestory(kRemoveDelay));
}

rg::Routine Grenade::DelayedDestory(float seconds) {
    co_await wait(seconds);
    engine().world().destroy(game_object());
}

void Grenade::describe(rg::TypeBuilder<Grenade>& t) {
    t.field("delay", &Grenade::delay).units("seconds").min(0);
    t.field("radius", &Grenade::radius).units("metres").min(0);
    t.field("CCBRadius", &Grenade::CCBRadius).units("metres").min(0);
    t.field("force", &Grenade::force).units("newtons");
    t.field("explosionEffect", &Grenade::explosionEffect);
    t.field("countdown", &Grenade::countdown).units("seconds");
    t.field("hasExploded", &Grenade::hasExploded);
    t.method("Explode", &Grenade::Explode);
    t.routine(routine::GrenadeDelayedDestory, &Grenade::DelayedDestory);
}

}  // namespace game
