#pragma once
// SwarmToAttack: a level trigger that sends older-type zombies after a target. The zombies on
// this object and below it are collected on the first frame; "TriggerSwarm" (a by-name message
// from the level) retargets those whose object name contains "switch".

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ZombieAI;

class SwarmToAttack : public rg::Behaviour {
public:
    /// Navigation radius given to a swarming zombie, metres, so the swarm packs tight.
    static constexpr float kSwarmRadius = 0.1f;

    /// The target of the swarm, set in the level editor.
    rg::Ref<rg::Transform> targetToSwarm;
    /// The zombies on this object and its active descendants, collected on the first frame.
    std::vector<rg::Ref<ZombieAI>> zombies;

    void TriggerSwarm();

    void start() override;

    static void describe(rg::TypeBuilder<SwarmToAttack>& t);
};

}  // namespace game
