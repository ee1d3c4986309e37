#pragma once
// ZombieAIv2: the zombie behaviour. Cross-folder API (the wave director, the triggers and the
// countdown use these members); the owner of game/enemies completes the class.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace game {

class ZombieAIv2 : public rg::Behaviour {
public:
    enum class enumAttackWaypoints { closest = 0, custom = 1, customMultiple = 2 };

    enumAttackWaypoints attackWaypoint = enumAttackWaypoints::closest;
    rg::Ref<rg::Transform> customWaypoint;
    std::vector<rg::Ref<rg::Transform>> customWaypoints;
    bool alive = true;

    bool IsAlive() const { return alive; }
    void NotifyMeOnDisable(rg::GameObject* node);
    void Kill();
    void KillGrenade();
};

}  // namespace game
