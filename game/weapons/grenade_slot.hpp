#pragma once
/// GrenadeSlot: the grenade counter on the grenade slot object that each animated weapon names
/// in its `GrenadeSlot` field and shows while it is active. The weapon reads the count before a
/// throw and its `ThrowGrenade` callback takes one away.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GrenadeSlot : public rg::Behaviour {
public:
    /// Grenades the player carries [Limit: >= 0 in content; a throw may take it below].
    int grenadeQuantity = 0;

    static void describe(rg::TypeBuilder<GrenadeSlot>& t);
};

}  // namespace game
