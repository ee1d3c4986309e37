#pragma once
// Barrier: a glass barrier (tagged "Barrier", with a trigger volume) that zombies stop at and
// break. The zombie that walks in first sets `triggered`, sends the glass its first break
// request `crackTime` after arriving and its second `breakTime` after arriving, and walks on.
// All barriers of a level share one glass: the first object tagged "BreakableGlass".

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class BreakableGlass;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Barrier : public rg::Behaviour {
public:
    /// A zombie has started breaking this barrier; cleared on the first frame.
    bool triggered = false;
    /// Seconds from the zombie's arrival to the second break request and its release.
    float breakTime = 3.0f;
    /// Seconds from the zombie's arrival to the first break request.
    float crackTime = 1.5f;
    /// The glass cracked and shattered; found on the first frame (empty when the level has no
    /// object tagged "BreakableGlass" with a BreakableGlass on it).
    rg::Ref<rg::BreakableGlass> breakable;

    /// Sends one break request to `breakable`, if there is one.
    void RequestBreak();

    void start() override;

    static void describe(rg::TypeBuilder<Barrier>& t);
};

}  // namespace game
