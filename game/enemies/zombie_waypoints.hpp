#pragma once
// Point tests and the attack-point search that both zombie behaviours share.

#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

namespace rg {
class Engine;
class GameObject;
class Transform;
}  // namespace rg

namespace game {

/// Two points count as the same when their squared distance is below 1e-10.
bool SamePoint(const glm::vec3& a, const glm::vec3& b);
/// (0, 0, 0) stands for "no destination".
bool IsNoPoint(const glm::vec3& p);
/// Float equality within a millionth of the larger magnitude (or eight times the smallest
/// positive float near zero): how a blocked zombie notices it made no progress.
bool Approximately(float a, float b);

/// The position of the direct child of "#EnemyWaypoints" nearest `from` (the earlier child on
/// ties), or the parent's own position when it has no children; (0, 0, 0) without the object.
/// `on_nearer` hears each child that becomes the best so far.
glm::vec3 ClosestAttackPoint(rg::Engine& engine, const glm::vec3& from,
                             const std::function<void(const rg::GameObject&)>& on_nearer = {});

/// Child `index` (counted from 1) of the object named "Zombie Attack Waypoints", or nullptr.
rg::GameObject* AttackWaypointByIndex(rg::Engine& engine, int index);
/// That child's transform, or nullptr.
rg::Transform* AttackWaypointTransform(rg::Engine& engine, int index);

}  // namespace game
