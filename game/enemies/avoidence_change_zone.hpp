#pragma once
// AvoidenceChangeZone: a trigger volume that narrows the navigation radius of older-type
// zombies walking through it, so they squeeze through a tight passage. The zombie's spine
// collider ("Bip001 Spine") sits three levels below the object with the agent.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class AvoidenceChangeZone : public rg::Behaviour {
public:
    /// Navigation radius given to a zombie that enters, metres.
    static constexpr float kNarrowRadius = 0.4f;

    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<AvoidenceChangeZone>& t);
};

}  // namespace game
