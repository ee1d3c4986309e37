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

/// Largest coordinate (or radius, or agent size) a tile may hold, metres. No level can sit
/// farther out, since a float steps a whole metre there; and it keeps Detour's squared
/// distances finite: with a coordinate out near a float's limit every distance is infinite
/// and Detour's closest-point search falls through to a null pointer.
inline constexpr float max_tile_coordinate = 1.0e7f;

/// Smallest width and depth of a tile's bounds, metres. Detour's area queries visit every tile
/// slot the query box spans, counted in tile widths, so a sliver-thin tile would make each
/// query loop for ages; a walkable level is metres across.
inline constexpr float min_tile_extent = 0.1f;

/// "" if `size` bytes at `data` are one Detour tile that Detour can take in safely, else what
/// is wrong (the first fault found, in a few words). Checks, as Detour will read the tile:
///   - the header: present, Detour's magic and version, counts not negative, one polygon at
///     least, one link slot at least (Detour writes the last one), bounds and agent sizes
///     within max_tile_coordinate, the bounds at least min_tile_extent wide and deep;
///   - the layout: every section's size from its count, 4-byte aligned, within the data, and
///     the sections filling it exactly;
///   - the contents: ground polygons of 3 to 6 vertices, convex and wound as Recast writes
///     them (Detour's raycast can run for ever through a polygon that folds back), then one
///     2-vertex polygon per off-mesh connection, in that order; vertex indices below the
///     vertex count; neighbours 0 (a wall), an outward portal, or another ground polygon that
///     has the same edge, reversed, leading back (off-mesh connections have none); one
///     detail mesh per ground polygon whose
///     vertices and triangles lie inside the detail arrays, with at least one triangle and one
///     boundary edge (Detour's closest-point search needs one); bounding-volume nodes naming
///     ground polygons or skipping no further than the last node; each off-mesh connection on
///     its own polygon; every coordinate and radius within max_tile_coordinate.
/// Link records are not checked: Detour rebuilds them all when it adds the tile.
/// Safe for any bytes; `data` needs no alignment.
std::string check_tile_data(const std::uint8_t* data, std::size_t size);

}  // namespace rg::nav_detail
