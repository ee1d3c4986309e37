/*
 * Runs a grenade's fuse and removal as two routines instead of counting frames. start() resolves
 * the enemy layer to a mask and starts the first routine, which waits and calls Detonate(); the
 * blast then starts the second, which destroys the object. Detonate() is also registered as a
 * method, so a flag on the grenade keeps a second call from repeating the blast. The mask has to
 * be built before the blast, because a mask of zero skips the kill search.
 */
#include "game/weapons/grenade2.hpp"

#include <glm/gtc/quaternion.hpp>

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
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/layers.hpp"
#include "engine/view/device.hpp"
#include "game/core/layers.hpp"
#include "game/enemies/message_names.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void Grenade2::start() {
    const std::optional<int> enemy = engine().shared<rg::LayerTable>().index_of(layers::Enemy.name);
    // The optional itself is tested and not the number in it, so a layer with index 0 would still
    // count as found.
    layerMask = enemy ? rg::layer_bit(*enemy) : 0;
    start_routine(routine::GrenadeExplode, GrenadeExplode());
}

rg::Routine Grenade2::GrenadeExplode() {
    co_await wait(fuseTime);
    Detonate();
}

void Grenade2::Detonate() {
    engine().log().info("Detonate()");
    engine().shared<rg::Device>().vibrate();
    // Without this return a second call would copy the effect again, repeat the kill messages and
    // start another removal routine.
    if (detionated) return;
    const glm::vec3 centre = transform().position();
    // glm::quat takes w first, so these four numbers are the identity rotation.
    if (const rg::GameObject* effect = explosionPrefab.get())
        rg::instantiate(*effect, centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (explosionFX.set())
        if (rg::AudioSource* source = game_object().get<rg::AudioSource>()) source->play_one_shot(explosionFX);
    // The message is sent once per collider, so an enemy with three colliders in reach on this
    // layer causes three sends.
    if (layerMask != 0)
        if (rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>())
            for (rg::Collider* collider : physics->overlap_sphere(centre, explosionRadius, layerMask))
                rg::send_message_upwards(collider->game_object(), msg::Kill);
    detionated = true;
    start_routine(routine::GrenadeDelayedDestory, DelayedDestory(explosion_length()));
}

rg::Routine Grenade2::DelayedDestory(float seconds) {
    co_await wait(seconds);
    engine().world().destroy(game_object());
}

float Grenade2::explosion_length() {
    // A reference that names an asset but holds no clip yet is resolved here first, so that its
    // length can be read. A clip of 2.5 seconds makes the removal wait 2.5 seconds after the
    // blast.
    if (!explosionFX.clip && !explosionFX.asset.empty())
        if (rg::AudioSystem* audio = engine().system<rg::AudioSystem>())
            audio->resolve_clip(explosionFX, "Grenade2 on '" + game_object().name() + "'");
    return explosionFX.clip ? static_cast<float>(explosionFX.clip->length()) : 0.0f;
}

void Grenade2::describe(rg::TypeBuilder<Grenade2>& t) {
    t.field("fuseTime", &Grenade2::fuseTime).units("seconds").min(0);
    t.field("explosionPrefab", &Grenade2::explosionPrefab);
    t.field("explosionFX", &Grenade2::explosionFX);
    t.field("explosionRadius", &Grenade2::explosionRadius).units("metres").min(0);
    t.field("detionated", &Grenade2::detionated);
    t.method("Detonate", &Grenade2::Detonate);
    t.routine(routine::GrenadeExplode, &Grenade2::GrenadeExplode);
    t.routine(routine::GrenadeDelayedDestory, &Grenade2::DelayedDestory);
}

}  // namespace game
