/*
 * Turns its object once, at start, to a yaw chosen by the wave the level begins with. start()
 * finds the wave manager by tag and hands its startWave to yaw_for_start_wave(), which needs no
 * scene.
 */
#include "game/effects/set_player_orentation.hpp"

#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/tags.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game {

std::optional<float> SetPlayerOrentation::yaw_for_start_wave(int startWave) {
    // Where each of the first mission's waves breaks in, seen from its halt.
    static constexpr std::array<float, 8> yaws = {-57.0f, -60.0f, 100.0f, -130.0f, -100.0f, 40.0f, 120.0f, -30.0f};
    // Waves count from 1 and the array from 0: wave 3 reads yaws[2], 100 degrees, while 0 and 9
    // give no yaw.
    if (startWave < 1 || startWave > static_cast<int>(yaws.size())) return std::nullopt;
    return yaws[static_cast<std::size_t>(startWave - 1)];
}

void SetPlayerOrentation::start() {
    rg::GameObject* holder = engine().world().find_with_tag(tags::GameManager);
    // A missing tagged object and one without the component both end as null, so one warning
    // covers both.
    const EnemyWaveManager* director = holder ? holder->get<EnemyWaveManager>() : nullptr;
    if (!director) {
        engine().log().warning("SetPlayerOrentation on \"" + game_object().name() +
                               "\": no EnemyWaveManager on an object tagged \"GameManager\"; the rig keeps its rotation");
        return;
    }
    // The angles are relative to the parent, and pitch and roll are set to 0, not kept.
    if (const std::optional<float> yaw = yaw_for_start_wave(director->startWave))
        transform().set_local_euler_angles({0.0f, *yaw, 0.0f});
}

void SetPlayerOrentation::describe(rg::TypeBuilder<SetPlayerOrentation>&) {}

}  // namespace game
