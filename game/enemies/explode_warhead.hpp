#pragma once
// ExplodeWarhead: after its first contact, pushes every rigid body around it away, every
// physics step for the rest of its life.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ExplodeWarhead : public rg::Behaviour {
public:
    /// Reach of the push, metres.
    float radius = 5.0f;
    /// Explosion force at the centre, newtons (falls to 0 at `radius`).
    float power = 10.0f;
    /// Upward modifier of the push, metres.
    float lift = 30.0f;
    /// Set by the first contact; never cleared.
    bool explode = false;

    void fixed_update() override;
    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<ExplodeWarhead>& t);
};

}  // namespace game
