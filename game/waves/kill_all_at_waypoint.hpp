#pragma once
// KillAllAtWaypoint: halts the player's ride at a waypoint until every watched zombie is dead.

#include <cstdint>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class EnemyWaveManager;

class KillAllAtWaypoint : public rg::Behaviour {
public:
    /// The waypoint at which the ride halts.
    int waypointIndex = 0;
    /// Enemies (tag "Enemy") or containers searched for them; missing entries are skipped.
    std::vector<rg::Ref<rg::GameObject>> enemies;

    rg::Ref<EnemyWaveManager> ewm;
    bool startChecks = false;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<KillAllAtWaypoint>& t);

private:
    void Waypoint_Change(int index);
    /// True while some watched enemy carries a ZombieAIv2 that is still alive.
    bool any_alive() const;
    std::uint64_t reached_frame_ = 0;
};

}  // namespace game
