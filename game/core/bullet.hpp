#pragma once
// Bullet: the behaviour on a pooled bullet. On its first contact with any collider it stops,
// asks the level manager for an impact effect (the glass impact on layer 10, the dirt impact
// otherwise), plays it at the bullet's position and returns itself to the pool.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class RigidBody;
template <class T>
class TypeBuilder;
}

namespace game {

class Bullet : public rg::Behaviour {
public:
    /// The bullet-proof glass layer ("Glass").
    static constexpr int glassLayer = 10;

    /// Its rigid body, taken when the bullet is created.
    rg::Ref<rg::RigidBody> rb;

    void awake() override;
    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<Bullet>& t);
};

}  // namespace game
