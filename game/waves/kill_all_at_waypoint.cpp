/*
 * Holds the player's ride at one waypoint while watched enemies live. start subscribes to waypoint
 * changes; the matching index makes Waypoint_Change pause movement through the EnemyWaveManager
 * and set startChecks. From the next frame update polls any_alive, and when that turns false it
 * resumes the ride and disables this behaviour.
 */
#include "game/waves/kill_all_at_waypoint.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/waypoint_subscription.hpp"

namespace game {

namespace {

/// Objects tagged "Enemy" beneath `node`, depth first, not searching beneath a taken one.
void collect_enemies(rg::GameObject& node, std::vector<rg::GameObject*>& out) {
    for (std::size_t i = 0; i < node.child_count(); ++i) {
        rg::GameObject& child = node.child(i);
        if (child.compare_tag(tags::Enemy)) out.push_back(&child);
        else collect_enemies(child, out);
    }
}

}  // namespace

void KillAllAtWaypoint::start() {
    subscribe_to_waypoint_change(*this, [this](int index) { Waypoint_Change(index); });
}

void KillAllAtWaypoint::Waypoint_Change(int index) {
    if (index != waypointIndex) return;
    // The manager is looked up on reaching the waypoint, not in start. If there is none the checks
    // still run, but no ride is paused or resumed.
    if (rg::GameObject* hub = engine().world().find_with_tag(tags::GameManager)) ewm = hub->get<EnemyWaveManager>();
    if (ewm) ewm->PauseMovement();
    startChecks = true;
    reached_frame_ = engine().time().frame_count();
}

// The list is gathered anew on each call, so enemies added beneath a container in the meantime
// count too. An empty list, or tagged objects without a ZombieAIv2, yields false and lets the ride
// go on.
bool KillAllAtWaypoint::any_alive() const {
    std::vector<rg::GameObject*> found;
    for (const auto& entry : enemies) {
        rg::GameObject* object = entry.get();
        if (!object) continue;
        // A tagged entry has to be taken here, because collect_enemies tests only the children of
        // the node it is given.
        if (object->compare_tag(tags::Enemy)) found.push_back(object);
        else collect_enemies(*object, found);
    }
    for (rg::GameObject* enemy : found)
        if (auto* ai = enemy->get<ZombieAIv2>(); ai && ai->alive) return true;
    return false;
}

void KillAllAtWaypoint::update() {
    // The check starts on the frame after the waypoint is reached, whatever the update order.
    if (!startChecks || engine().time().frame_count() == reached_frame_) return;
    if (any_alive()) return;
    startChecks = false;
    if (ewm) ewm->ResumeMovement();
    set_enabled(false);
}

void KillAllAtWaypoint::describe(rg::TypeBuilder<KillAllAtWaypoint>& t) {
    t.field("waypointIndex", &KillAllAtWaypoint::waypointIndex).min(0);
    t.field("enemies", &KillAllAtWaypoint::enemies);
}

}  // namespace game
