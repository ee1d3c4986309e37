#pragma once
// CriticalObjectExplosion: an object that must not be hit, such as the President's aircraft.
// Every contact with any body shows the warning, leaves a bullet hole, blows up shortly after
// and restarts the level 4 s later. Each further contact does it all again; the level manager
// keeps only the first restart.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/physics/collision.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class CriticalObjectExplosion : public rg::Behaviour {
public:
    /// Seconds from a contact to the explosion.
    static constexpr double kExplodeDelay = 0.1;
    /// Seconds from a contact to the restart request.
    static constexpr double kReloadDelay = 4.0;
    /// How far the bullet hole and the explosion sit from the contact toward the camera, metres.
    static constexpr float kBulletHoleOffset = 1.0f;
    static constexpr float kExplosionOffset = 1.5f;

    // --- set in the level editor, all optional ---
    rg::Ref<rg::GameObject> explosionPrefab;
    rg::Ref<rg::GameObject> UIAF1Warninig;
    rg::Ref<rg::GameObject> _bulletHolePlane;

    // --- state ---
    /// First contact point of the latest collision (its collider pointers are not kept).
    rg::ContactPoint contact;

    rg::Routine DelayedExplode();
    rg::Routine DelayedReload();

    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<CriticalObjectExplosion>& t);

private:
    /// The contact point moved `distance` toward the main camera (unmoved without one).
    glm::vec3 TowardCamera(float distance) const;
};

}  // namespace game
