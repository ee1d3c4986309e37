/*
 * Enters the wave behaviours in the engine's type registry, each under a string equal to its class
 * name. A single call to register_waves_types adds the whole list, and a further behaviour needs
 * both its header above and a line in the function.
 */
#include "game/waves/register_waves_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/waves/appear_iftt.hpp"
#include "game/waves/delayed_wave_start.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/escape_triggers.hpp"
#include "game/waves/gui_count_down.hpp"
#include "game/waves/kill_all_at_waypoint.hpp"
#include "game/waves/marker_behaviours.hpp"
#include "game/waves/president_controller.hpp"
#include "game/waves/show_at_waypoint.hpp"
#include "game/waves/show_when_killed.hpp"
#include "game/waves/story.hpp"
#include "game/waves/vip_controller.hpp"
#include "game/waves/wave_health_multiplier.hpp"
#include "game/waves/when_all_killed_enable_next_part.hpp"

namespace game {

// The string is written separately from the C++ type, so renaming a class leaves its registered
// name unchanged until the string is edited as well.
void register_waves_types(rg::TypeRegistry& types) {
    types.add<EnemyWaveManager>("EnemyWaveManager");
    types.add<EnemyWave>("EnemyWave");
    types.add<KillAllAtWaypoint>("KillAllAtWaypoint");
    types.add<ShowAtWaypoint>("ShowAtWaypoint");
    types.add<ShowWhenKilled>("ShowWhenKilled");
    types.add<WhenAllKilledEnableNextPart>("WhenAllKilledEnableNextPart");
    types.add<DelayedWaveStart>("DelayedWaveStart");
    types.add<AppearIFTT>("AppearIFTT");
    types.add<GUICountDown>("GUICountDown");
    types.add<WaveHealthMultiplier>("WaveHealthMultiplier");
    types.add<WaitTillKilled>("WaitTillKilled");
    types.add<UnlockNextGun>("UnlockNextGun");
    types.add<PresidentController>("PresidentController");
    types.add<VIPController>("VIPController");
    types.add<AF1>("AF1");
    types.add<TrackPresident>("TrackPresident");
    // StartEscape, like the two markers WaitTillKilled and UnlockNextGun, declares no describe of
    // its own; a type without editable fields is added in the same way as the others.
    types.add<StartEscape>("StartEscape");
    types.add<StoryTeller>("StoryTeller");
    types.add<StoryTextController>("StoryTextController");
}

}  // namespace game
