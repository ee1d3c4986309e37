#pragma once
// Recast bake of one tile: triangle soup in, Detour nav mesh data out. Private to the module.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/nav_build_input.hpp"

namespace rg::nav_detail {

/// Area and flag values written into the mesh.
inline constexpr unsigned char ground_area = 0;
inline constexpr unsigned char link_area = 1;
inline constexpr unsigned short walk_flag = 1;
inline constexpr unsigned short link_flag = 2;

struct BakedMeshData {
    /// Detour tile data (empty on failure).
    std::vector<std::uint8_t> data;
    std::string error;
    int polygon_count = 0;
};

BakedMeshData bake_mesh_data(const NavBuildInput& input);

}  // namespace rg::nav_detail
