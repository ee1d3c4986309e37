/*
 * Applies a one-time boost to tagged zombies in start, so enemies that spawn later keep their own
 * values.
 */
#include "game/waves/wave_health_multiplier.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/zombie_ai.hpp"

namespace game {

void WaveHealthMultiplier::start() {
    for (rg::GameObject* enemy : engine().world().find_all_with_tag(tags::Enemy)) {
        if (auto* zombie = enemy->get<ZombieAI>()) {
            // Health is shifted and speed is scaled: with adjustments of 50 and 1.5, a zombie with
            // extraHeath 10 and speed 2 ends with 60 and 3.
            zombie->extraHeath += healthAdjustment;
            zombie->speed *= speedAdjustment;
        }
    }
}

void WaveHealthMultiplier::describe(rg::TypeBuilder<WaveHealthMultiplier>& t) {
    t.field("healthAdjustment", &WaveHealthMultiplier::healthAdjustment);
    t.field("speedAdjustment", &WaveHealthMultiplier::speedAdjustment).min(0);
}

}  // namespace game
