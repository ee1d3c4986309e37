#pragma once
// ShellEject: the ejection port of a weapon. While the pointer's primary button is held it
// throws out one casing per `fireRate` seconds, to the side and up.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ShellEject : public rg::Behaviour {
public:
    /// Sideways speed of a casing in the ejector's frame (x), metres per second.
    static constexpr float kSideSpeed = -3.0f;
    /// Bounds of the integer random ranges of the casing's up (y) and along (z) speeds, handed
    /// to the engine's range (lower included, upper excluded; the lower when the upper is not
    /// above it): y is 4 or 5, z is drawn with bounds 0 and -2, which gives 0.
    static constexpr int kUpFrom = 4, kUpTo = 6;
    static constexpr int kAlongFrom = 0, kAlongTo = -2;

    /// The casing template, with a rigid body (level editor).
    rg::Ref<rg::GameObject> bulletCasing;
    /// Kept for the templates that set it; the casing's speed is the one above.
    float ejectSpeed = 20.0f;
    /// Shortest time between two casings, seconds.
    float fireRate = 0.1f;
    /// Game time after which the next casing may go, seconds.
    float nextFire = 0.0f;

    /// With the primary button held and the game time past `nextFire`: `nextFire` moves on
    /// by `fireRate`, and a casing copy leaves the ejector with the speed above turned into
    /// world space. A template without a rigid body is copied unmoving.
    void update() override;

    static void describe(rg::TypeBuilder<ShellEject>& t);
};

}  // namespace game
