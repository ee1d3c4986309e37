/*
 * Connects one placed wave to the director. awake() subscribes to kills, start() stores the
 * checkpoint, sets the ride's halt and takes the enemy count, and KilledEnemey() lowers that count
 * until it calls the director's WaveOver(). The director is looked up in start(), and without one
 * the kills are still counted but nothing ends the wave.
 */
#include "game/waves/enemy_wave.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/pref_keys.hpp"
#include "game/core/tags.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game {

void EnemyWave::awake() {
    engine().shared<LevelEvents>().subscribe<EnemyKilled>(*this, [this](const EnemyKilled&) {
        // The kill counts against the current wave: the first one beneath "ActiveWave".
        rg::GameObject* active = engine().world().find_with_tag(tags::ActiveWave);
        // More than one wave may be subscribed at a time; comparing with this keeps a single kill
        // from being counted by several of them.
        if (active && active->get_in_children<EnemyWave>() == this) KilledEnemey();
    });
}

void EnemyWave::start() {
    rg::World& world = engine().world();
    if (rg::GameObject* hub = world.find_with_tag(tags::GameManager)) ewm = hub->get<EnemyWaveManager>();
    GameManager* gm = GameManager::GetStaticGameManager(engine());

    if (checkPoint) {
        if (gm) gm->ShowCheckpointUI();
        const std::string key = pref_keys::checkpoint(levelNumber);
        // EnemyWaveManager::read_checkpoint() reads this back as its 1-based startWave, so a
        // stored 3 starts the mission at list index 2.
        engine().prefs().set_int(key, waveNumber);
        engine().log().info("Checkpoint stored: " + key + " = " + std::to_string(waveNumber));
    }
    if (gm) gm->PrepNextGunUI();
    // This also resumes a ride that is still paused at the previous wave's waypoint.
    if (ewm) ewm->StopAtWaypoint(stopAtWaypoint);

    // Enemies held inactive now (beneath a delayed group that already ran) are not counted.
    enemeySpawnCount = static_cast<int>(game_object().get_all_in_children<rg::NavMeshAgent>().size());
    engine().log().info("Wave " + std::to_string(waveNumber) + " placed: " + std::to_string(enemeySpawnCount) +
                        " enemies, the ride halts at waypoint " + std::to_string(stopAtWaypoint));
}

void EnemyWave::KilledEnemey() {
    --enemeySpawnCount;
    // Tested only when a kill arrives, so a wave that counted 0 enemies does not end by itself.
    if (enemeySpawnCount <= 0 && ewm) ewm->WaveOver();
}

void EnemyWave::describe(rg::TypeBuilder<EnemyWave>& t) {
    t.field("stopAtWaypoint", &EnemyWave::stopAtWaypoint).min(0);
    t.field("startWaypoint", &EnemyWave::startWaypoint).min(0);
    t.field("levelNumber", &EnemyWave::levelNumber);
    t.field("waveNumber", &EnemyWave::waveNumber);
    t.field("checkPoint", &EnemyWave::checkPoint);
    t.field("unlockNextGun", &EnemyWave::unlockNextGun);
    t.field("nextGunProgress", &EnemyWave::nextGunProgress).range(0, 1);
    t.field("gunIndex", &EnemyWave::gunIndex);
    t.field("maxGunState", &EnemyWave::maxGunState);
    t.method("KilledEnemey", &EnemyWave::KilledEnemey);
}

}  // namespace game
