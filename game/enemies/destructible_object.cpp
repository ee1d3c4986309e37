/*
 * Swaps the object for its wreck, on a direct call to Destroy or when TakeDamage has used up the
 * health.
 */
#include "game/enemies/destructible_object.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void DestructibleObject::Destroy() {
    // The copy is made before the destroy request because it takes its position and rotation from
    // this object.
    if (const rg::GameObject* wreck = destroyedObject.get())
        rg::instantiate(*wreck, transform().position(), transform().rotation());
    engine().world().destroy(game_object());
}

void DestructibleObject::TakeDamage(float amount) {
    health -= amount;
    // Exactly 0 counts as destroyed: two hits of 50 on the default 100 are enough.
    if (health <= 0.0f) Destroy();
}

void DestructibleObject::describe(rg::TypeBuilder<DestructibleObject>& t) {
    t.field("destroyedObject", &DestructibleObject::destroyedObject);
    t.field("health", &DestructibleObject::health);
    t.method("Destroy", &DestructibleObject::Destroy);
    t.method("TakeDamage", &DestructibleObject::TakeDamage);
}

}  // namespace game
