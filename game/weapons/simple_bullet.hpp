#pragma once
// SimpleBullet: a bullet that leaves at a fixed speed along its own forward direction from its
// first frame on; what it hits is up to the other behaviours of its template.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class SimpleBullet : public rg::Behaviour {
public:
    /// Muzzle speed, metres per second.
    static constexpr float kSpeed = 800.2f;

    /// Sets the rigid body's velocity to the local (0, 0, kSpeed) turned into world space; a
    /// bullet without a rigid body logs one line and stays put.
    void start() override;

    static void describe(rg::TypeBuilder<SimpleBullet>& t);
};

}  // namespace game
