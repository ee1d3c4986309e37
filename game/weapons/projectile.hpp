#pragma once
// Projectile: the launcher on a weapon's projectile object. The weapon shows the object for a
// moment at each shot (Gun_Controller's AddProjectile); every frame it is shown, one copy of the
// projectile template leaves the barrel with a push along the barrel.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Projectile : public rg::Behaviour {
public:
    /// The push given to each launched copy along the barrel, newtons over one physics step.
    static constexpr float kLaunchForce = 5000.0f;

    /// The launched template, with a rigid body (level editor).
    rg::Ref<rg::GameObject> projectilePrefab;
    /// Where the copy appears and the way it flies (its forward direction).
    rg::Ref<rg::Transform> barrelEnd;

    /// Each frame while shown: one copy at `barrelEnd`, pushed with kLaunchForce along its
    /// forward direction. Without a template or barrel end nothing is launched; a template
    /// without a rigid body is launched unpushed, with one log line.
    void update() override;

    static void describe(rg::TypeBuilder<Projectile>& t);
};

}  // namespace game
