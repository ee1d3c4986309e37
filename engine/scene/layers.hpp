#pragma once
/// The project's layer list: the names content files may use for an object's "layer".
///
/// A layer is an index in [0, 31] (see `layer_count`); files give either the index or one of
/// the names below. This table is the one place layer names are kept: add a name here when a
/// system starts to rely on a layer, and keep the index stable once content uses it.
///
///   0  "Default"   everything that has no reason to be elsewhere
///   8  "Enemy"     zombies' bodies (ray casts and triggers pick enemies by it)
///  10  "Glass"     bullet-proof glass (bullets show the glass impact on it)

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace rg {

struct LayerName {
    int index;
    std::string_view name;
};

inline constexpr std::array<LayerName, 3> layer_names{{
    {0, "Default"},
    {8, "Enemy"},
    {10, "Glass"},
}};

/// Pairs of layers whose colliders never touch nor set off each other's triggers, as the game
/// ships; the physics world starts from this table (PhysicsWorld::set_layers_collide changes it).
///   "Enemy" with "Enemy": zombies pass through one another. Nothing reacts to one zombie
///   touching another, and the navigation crowd keeps them apart.
inline constexpr std::array<std::pair<int, int>, 1> layers_apart{{
    {8, 8},
}};

/// The index of a named layer, or nothing for a name that is not in the table (exact case).
constexpr std::optional<int> layer_from_name(std::string_view name) {
    for (const LayerName& entry : layer_names)
        if (entry.name == name) return entry.index;
    return std::nullopt;
}

/// The name of a layer index, or "" for an index without a name.
constexpr std::string_view layer_name(int index) {
    for (const LayerName& entry : layer_names)
        if (entry.index == index) return entry.name;
    return {};
}

}  // namespace rg
