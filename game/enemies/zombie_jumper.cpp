/*
 * On awake, looks up two objects by tag and writes their transforms into the first two entries of
 * a zombie's customWaypoints.
 */
#include "game/enemies/zombie_jumper.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/enemies/zombie_ai.hpp"

namespace game {

namespace {

void set_route_entry(ZombieAI& zombie, std::size_t index, rg::GameObject* target) {
    // Entries are replaced, never added: a tag that finds nothing, or a route that is too short,
    // leaves the route as it was. With one entry, only index 0 is set.
    if (target && index < zombie.customWaypoints.size()) zombie.customWaypoints[index] = &target->transform();
}

}  // namespace

void ZombieJumper::awake() {
    if (!zombieAI) return;
    rg::World& world = engine().world();
    set_route_entry(*zombieAI, 0, world.find_with_tag(jumpA));
    set_route_entry(*zombieAI, 1, world.find_with_tag(jumpB));
}

void ZombieJumper::describe(rg::TypeBuilder<ZombieJumper>& t) {
    t.field("zombieAI", &ZombieJumper::zombieAI);
    t.field("jumpA", &ZombieJumper::jumpA).doc("tag of the route's first entry");
    t.field("jumpB", &ZombieJumper::jumpB).doc("tag of the route's second entry");
}

}  // namespace game
