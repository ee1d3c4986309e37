#pragma once
// Checks Detour tile data before Detour sees it. Detour trusts a tile's header: dtNavMesh::addTile
// cuts the data into sections by the header's counts without looking at the data's size, and
// every query follows the polygons' vertex, neighbour and detail indices unchecked. A cache file
// is only as trustworthy as the disk it sits on, so its tile is walked here first. Private to
// the module.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rg::nav_detail {

/// "" if `size` bytes at `data` are one Detour tile that Detour can take in safely, else what
/// is wrong (the first fault found, in a few words). Checks, as Detour will read the tile:
///   - the header: present, Detour's magic and version, counts not negative, one polygon at
///     least, one link slot at least (Detour writes the last one), bounds finite and ordered;
///   - the layout: every section's size from its count, 4-byte aligned, within the data, and
///     the sections filling it exactly;
///   - the contents: ground polygons of 3 to 6 vertices, then one 2-vertex polygon per off-mesh
///     connection, in that order; vertex indices below the vertex count; neighbours 0 (a wall),
///     an outward portal, or a ground polygon; one detail mesh per ground polygon whose
///     vertices and triangles lie inside the detail arrays, with at least one triangle and one
///     boundary edge (Detour's closest-point search needs one); bounding-volume nodes naming
///     ground polygons or skipping no further than the last node; each off-mesh connection on
///     its own polygon; every coordinate and radius finite.
/// Link records are not checked: Detour rebuilds them all when it adds the tile.
/// Safe for any bytes; `data` needs no alignment.
std::string check_tile_data(const std::uint8_t* data, std::size_t size);

}  // namespace rg::nav_detail
