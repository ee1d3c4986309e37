#pragma once
/// The platform services of the game's levels: the path follower that carries the player along
/// a route, the flashing highlighter and breakable glass. Logic and state only; drawing reads
/// their state (Highlighter::current_colour, BreakableGlass::state).
///
///     rg::register_services_types(engine.types());
///     auto& ride = rig.add<rg::PathFollower>();
///     ride.route = &world.find("Route")->transform();
///     ride.add_listener([](int index) { /* a wave starts at waypoint index */ });

#include "engine/services/breakable_glass.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/services/path_follower.hpp"

namespace rg {

class TypeRegistry;

/// Registers PathFollower, Highlighter and BreakableGlass with their fields. Once per engine.
void register_services_types(TypeRegistry& types);

}  // namespace rg
