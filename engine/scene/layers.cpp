/*
 * Builds the table of layer names and kept-apart pairs, then answers lookups by scanning it in
 * order. The built-in entry goes in before any other, and every further name passes through the
 * same duplicate and range checks.
 */
#include "engine/scene/layers.hpp"

#include <algorithm>
#include <cassert>

#include "engine/object/game_object.hpp"

namespace rg {

LayerTable::LayerTable(std::initializer_list<LayerName> names, std::initializer_list<std::pair<int, int>> apart) {
    names_.emplace_back(default_layer.index, std::string(default_layer.name));
    for (const LayerName& entry : names) add(entry);
    for (const auto& pair : apart) add_apart(pair);
}

void LayerTable::add_apart(std::pair<int, int> pair) {
    assert(pair.first >= 0 && pair.first < layer_count && pair.second >= 0 && pair.second < layer_count &&
           "a layer pair kept apart names indices 0 to 31");
    apart_.push_back(pair);
}

void LayerTable::add(const LayerName& entry) {
    // Only the exact pair 0 and "Default" may be repeated. Index 0 with another name, or "Default"
    // with another index, goes on to the duplicate assertion below.
    if (entry.index == default_layer.index && entry.name == default_layer.name) return;  // built in already
    assert(entry.index >= 0 && entry.index < layer_count && "a layer index lies in 0 to 31");
    // Either lookup finding something means a clash: the name already has an index, or the index
    // already has a name.
    assert(!index_of(entry.name) && name_of(entry.index).empty() && "a layer named twice");
    names_.emplace_back(entry.index, std::string(entry.name));
}

std::optional<int> LayerTable::index_of(std::string_view name) const {
    for (const auto& [index, text] : names_)
        if (text == name) return index;
    return std::nullopt;
}

std::string_view LayerTable::name_of(int index) const {
    for (const auto& [i, text] : names_)
        if (i == index) return text;
    return {};
}

}  // namespace rg
