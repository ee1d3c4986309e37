/*
 * Adds three named contributions to the engine's state hash: score, enemies and clips. Each is a
 * callback that looks up its objects when it runs, so objects created after registration are
 * covered as well.
 */
#include "app/state_hash_game.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/state_hash.hpp"
#include "engine/object/world.hpp"
#include "game/core/score_controller.hpp"
#include "game/enemies/destructible_object.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/weapons/gun_controller.hpp"

namespace rg::app {

void register_game_state_hash(rg::Engine& engine) {
    auto& contributions = engine.shared<rg::StateHashContributions>();
    // The callbacks capture nothing and work on the engine they are handed.
    contributions.add("score", [](rg::Engine& e, rg::StateHasher& h) { h.add(e.shared<game::ScoreController>().score); });
    contributions.add("enemies", [](rg::Engine& e, rg::StateHasher& h) {
        for (game::ZombieBase* z : e.world().find_objects_of_type<game::ZombieBase>(true)) {
            h.add(z->health);
            h.add(z->alive);
        }
        // Destructibles give their health only, while zombies also give their alive flag.
        for (game::DestructibleObject* d : e.world().find_objects_of_type<game::DestructibleObject>(true))
            h.add(d->health);
    });
    contributions.add("clips", [](rg::Engine& e, rg::StateHasher& h) {
        for (game::Gun_Controller* gun : e.world().find_objects_of_type<game::Gun_Controller>(true)) h.add(gun->clip);
    });
}

}  // namespace rg::app
