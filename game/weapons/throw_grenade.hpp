#pragma once
// ThrowGrenade: the thrower on a weapon's grenade object. The throw animation shows the object
// for a moment (Gun_Controller's ThrowGrenade callback); every frame it is shown, one copy of
// the grenade template leaves `startPoint` with an impulse along its forward direction, as
// strong as the charge of the throw (the class-wide `buttonMultipler` of Gun_Controller,
// read as engine.shared<ZoomState>()) makes it.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ThrowGrenade : public rg::Behaviour {
public:
    /// Class-wide values, engine.shared<ThrowGrenade>(); kept across scene loads.
    struct Shared {
        /// Impulse of a fully charged throw, newton-seconds (55 at load).
        float throwForce = 55.0f;
    };

    /// The thrown template, with a rigid body (level editor).
    rg::Ref<rg::GameObject> grenade;
    /// Where the grenade leaves the hand and the way it goes (level editor).
    rg::Ref<rg::Transform> startPoint;

    /// The impulse of a throw, newton-seconds: a sixth of `throwForce` uncharged, rising
    /// linearly to all of it at full charge. `buttonMultipler` is held to 0 to 1 first.
    static float ThrowForce(float throwForce, float buttonMultipler);

    /// Each frame while shown: one throw (nothing without `startPoint` or a template; a
    /// template without a rigid body is copied unthrown, with one log line).
    void update() override;

    static void describe(rg::TypeBuilder<ThrowGrenade>& t);
};

}  // namespace game
