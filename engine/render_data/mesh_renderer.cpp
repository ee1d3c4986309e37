/*
 * Reads and writes a material's named float parameters, sending the cut-off name to its own field
 * and other names to a list searched from the front.
 */
#include "engine/render_data/mesh_renderer.hpp"

#include <algorithm>

namespace rg {

namespace {
constexpr std::string_view cutoff_name = "_Cutoff";
}

void Material::set_float(std::string_view name, float value) {
    if (name == cutoff_name) {
        cutoff = value;
        return;
    }
    // Searching before appending means setting a name again replaces its value.
    auto it = std::find_if(floats.begin(), floats.end(), [&](const auto& p) { return p.first == name; });
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace_back(std::string(name), value);
}

float Material::get_float(std::string_view name, float fallback) const {
    if (name == cutoff_name) return cutoff;
    auto it = std::find_if(floats.begin(), floats.end(), [&](const auto& p) { return p.first == name; });
    return it != floats.end() ? it->second : fallback;
}

}  // namespace rg
