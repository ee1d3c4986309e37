#pragma once
// DestructibleObject: a prop that explosions replace by its wrecked version. Grenades and
// exploding projectiles call Destroy for every one within their radius, whatever its health.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class DestructibleObject : public rg::Behaviour {
public:
    /// The wrecked version, set in the level editor (nothing replaces the prop without it).
    rg::Ref<rg::GameObject> destroyedObject;
    float health = 100.0f;

    /// Puts a copy of `destroyedObject` at the prop's position and rotation and destroys it.
    void Destroy();
    /// Takes `amount` off `health`; at 0 or below, Destroy.
    void TakeDamage(float amount);

    static void describe(rg::TypeBuilder<DestructibleObject>& t);
};

}  // namespace game
