/*
 * Ends a bullet on contact or on timeout. The game time is recorded in start, update compares it
 * with the lifetime each frame, and both endings go through destroyBullet.
 */
#include "game/weapons/bullet2.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collision.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/object_names.hpp"

namespace game {

void Bullet2::destroyBullet() {
    // Removal waits for the end of the frame, so deactivating first takes the bullet out of play
    // at once.
    game_object().set_active(false);
    engine().world().destroy(game_object());
}

void Bullet2::start() { spawnTime = static_cast<float>(engine().time().time()); }

void Bullet2::update() {
    // `spawnTime` is a float field: allow for its rounding, so the end falls on the frame
    // that reaches it.
    constexpr double kFloatSlack = 1e-5;
    // A bullet started at 12.0 s flies on at 16.99 s and ends on a frame at 17.0 s.
    if (engine().time().time() + kFloatSlack < spawnTime + kLifeTime) return;
    engine().log().info("Miss and Self Destruct!");
    destroyBullet();
}

void Bullet2::on_collision_enter(const rg::Collision& collision) {
    const rg::GameObject* other = collision.game_object;
    // A contact without an object, or with the player's rig, leaves the bullet flying.
    if (!other || other->name() == object_names::Player) return;
    engine().log().info("Hit target " + other->name());
    destroyBullet();
}

void Bullet2::describe(rg::TypeBuilder<Bullet2>& t) {
    t.field("spawnTime", &Bullet2::spawnTime).units("seconds of game time");
    t.method("destroyBullet", &Bullet2::destroyBullet);
}

}  // namespace game
