#pragma once
/// Layer names: the names content files may use for an object's "layer", and the pairs of
/// layers kept apart in physics. The engine owns the mechanism; the game owns its table.
///
/// A layer is an index in [0, 31] (see `layer_count`); files give either the index or a name
/// of the engine's table. Each engine holds one table, `engine.shared<LayerTable>()`: until a
/// game installs its own (`install_layers`, engine/setup/install_layers.hpp, at start-up before
/// content is loaded), it is the built-in one, which names only 0 "Default" and keeps no pair
/// apart. Keep an index stable once content uses it.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rg {

/// One named layer [index: 0 to 31].
struct LayerName {
    int index;
    std::string_view name;
};

/// The built-in entry every table starts from: 0 "Default", everything with no reason to be
/// elsewhere.
inline constexpr LayerName default_layer{0, "Default"};

/// A game's layer names and the pairs of layers whose colliders never touch nor set off each
/// other's triggers.
class LayerTable {
public:
    /// The built-in table: "Default" only, every pair collides.
    LayerTable() : LayerTable({}, {}) {}
    /// "Default" and `names` (a name or index given twice is a programming error; an index
    /// outside 0 to 31 too), and the pairs in `apart` [each index 0 to 31].
    LayerTable(std::initializer_list<LayerName> names, std::initializer_list<std::pair<int, int>> apart);
    /// The same from any ranges (a game's `constexpr` arrays).
    template <class Names, class Apart>
    LayerTable(const Names& names, const Apart& apart) : LayerTable({}, {}) {
        for (const LayerName& entry : names) add(entry);
        for (const auto& pair : apart) add_apart(pair);
    }

    /// The index of a named layer, or nothing for a name that is not in the table (exact case).
    std::optional<int> index_of(std::string_view name) const;
    /// The name of a layer index, or "" for an index without a name.
    std::string_view name_of(int index) const;
    /// The named layers, "Default" first, then in the order given.
    const std::vector<std::pair<int, std::string>>& names() const { return names_; }
    /// The pairs kept apart, in the order given.
    const std::vector<std::pair<int, int>>& apart() const { return apart_; }

private:
    void add(const LayerName& entry);
    void add_apart(std::pair<int, int> pair);
    std::vector<std::pair<int, std::string>> names_;
    std::vector<std::pair<int, int>> apart_;
};

}  // namespace rg
