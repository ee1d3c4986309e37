/*
 * Answers where a zombie should head, and whether two points or numbers are close enough to count
 * as equal. The searches find their parent object by name on every call and keep nothing between
 * calls. ClosestAttackPoint reports failure as the zero vector, which IsNoPoint recognises, while
 * the index lookups report it as nullptr.
 */
#include "game/enemies/zombie_waypoints.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "game/core/object_names.hpp"

namespace game {

bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // Comparing squares avoids a root: 1e-10 squared means points less than 0.00001 apart match.
    return glm::dot(d, d) < 1e-10f;
}

bool IsNoPoint(const glm::vec3& p) { return SamePoint(p, glm::vec3(0.0f)); }

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    // The comparison is strict, so the tiny floor is what lets 0 equal 0. For 1000 and 1000.0005
    // the tolerance is about 0.001, so they match.
    return std::fabs(b - a) < tolerance;
}

glm::vec3 ClosestAttackPoint(rg::Engine& engine, const glm::vec3& from,
                             const std::function<void(const rg::GameObject&)>& on_nearer) {
    rg::GameObject* points = engine.world().find(object_names::EnemyWaypoints);
    if (!points) return glm::vec3(0.0f);
    glm::vec3 best = points->transform().position();
    float best_distance = 100000000.0f;
    for (std::size_t i = 0; i < points->child_count(); ++i) {
        rg::GameObject& child = points->child(i);
        const glm::vec3 p = child.transform().position();
        const float d = glm::distance(from, p);
        // Strictly nearer, so on_nearer may fire several times in one search, and its last call
        // names the winner. Children 100000000 or more away never win.
        if (d < best_distance) {
            best = p;
            best_distance = d;
            if (on_nearer) on_nearer(child);
        }
    }
    return best;
}

rg::GameObject* AttackWaypointByIndex(rg::Engine& engine, int index) {
    rg::GameObject* points = engine.world().find(object_names::ZombieAttackWaypoints);
    // Testing index below 1 first keeps a negative value from turning into a huge unsigned one.
    // With three children, 1 to 3 are valid and map to children 0 to 2.
    if (!points || index < 1 || static_cast<std::size_t>(index) > points->child_count()) return nullptr;
    return &points->child(static_cast<std::size_t>(index - 1));
}

rg::Transform* AttackWaypointTransform(rg::Engine& engine, int index) {
    rg::GameObject* point = AttackWaypointByIndex(engine, index);
    return point ? &point->transform() : nullptr;
}

}  // namespace game
