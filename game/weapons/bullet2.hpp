#pragma once
// Bullet2: a self-removing bullet. It ends on the first thing it touches other than the
// player's rig (the object named "Player"), or 5 seconds after it was fired.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Bullet2 : public rg::Behaviour {
public:
    /// Seconds of game time a bullet that hits nothing flies before it removes itself.
    static constexpr double kLifeTime = 5.0;

    /// Game time of the bullet's first frame, seconds.
    float spawnTime = 0.0f;

    /// Deactivates the bullet's object and removes it at the end of the frame.
    void destroyBullet();

    void start() override;
    /// Once kLifeTime has passed since `spawnTime`: "Miss and Self Destruct!" and removal.
    void update() override;
    /// Touching anything but the object named "Player": "Hit target <name>" and removal.
    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<Bullet2>& t);
};

}  // namespace game
