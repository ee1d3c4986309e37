#pragma once
// ProjectileDestoy: an explosive projectile (a rocket, a launched grenade). It blows up once:
// when its timer runs out, or earlier on touching an object tagged "Target", "Concrete" or
// "Metal". The blast breaks destructible props and pushes rigid bodies; it sends nothing to
// enemies. The visible body goes at once, the projectile's object 5 seconds later.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ProjectileDestoy : public rg::Behaviour {
public:
    /// Seconds from the blast to the removal of the projectile's own object.
    static constexpr double kRemoveDelay = 5.0;

    /// Seconds from the first frame to the blast.
    float delay = 2.0f;
    /// Reach of the blast, metres.
    float radius = 5.0f;
    /// Explosion force at the centre, newtons (falls to 0 at `radius`).
    float force = 500.0f;
    /// The blast effect, copied at the projectile (level editor).
    rg::Ref<rg::GameObject> explosionEffect;
    /// The projectile's visible body, removed at the blast (level editor).
    rg::Ref<rg::GameObject> rocket;
    /// Seconds left until the timed blast.
    float countdown = 0.0f;
    /// Set once the projectile has blown up; nothing sets it off again.
    bool hasExploded = false;

    /// The blast at the projectile's position (the caller marks `hasExploded`).
    void Explode();

    void start() override;
    /// The countdown drops by the frame's time; at 0 the blast, once.
    void update() override;
    /// Touching a "Target", "Concrete" or "Metal" object sets the blast off, once.
    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<ProjectileDestoy>& t);
};

}  // namespace game
