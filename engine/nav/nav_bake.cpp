/*
 * Bakes collected triangles and links into a single Detour tile. The input is checked first, then
 * Recast turns the triangles into a height field, walkable regions, contours, polygons and a
 * detail mesh, each stage feeding the next. The links skip those stages and join the polygons when
 * Detour packs the tile. A failed check or stage returns at once with an error text and no data.
 */
#include "engine/nav/nav_bake.hpp"

#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace rg::nav_detail {

namespace {

// Recast objects must go back through their own free functions; this deleter does so on the early
// returns too.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

BakedMeshData failure(std::string why) {
    BakedMeshData out;
    out.error = std::move(why);
    return out;
}

}  // namespace

BakedMeshData bake_mesh_data(const NavBuildInput& input) {
    const NavBuildSettings& s = input.settings;
    if (input.empty()) return failure("no geometry to bake");
    // Written as "not greater than zero" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(s.cell_size > 0.0f) || !(s.cell_height > 0.0f) || !(s.agent_radius > 0.0f) || !(s.agent_height > 0.0f))
        return failure("cell sizes and agent dimensions must be positive");

    // Three floats make a vertex, so float 7 is reported as vertex 2.
    for (std::size_t i = 0; i < input.vertices().size(); ++i)
        if (!std::isfinite(input.vertices()[i])) return failure("vertex " + std::to_string(i / 3) + " is not finite");
    for (const NavLink& l : input.links())
        if (!std::isfinite(l.start.x + l.start.y + l.start.z + l.end.x + l.end.y + l.end.z + l.radius))
            return failure("link " + std::to_string(l.id) + " has a coordinate that is not finite");
    const float* verts = input.vertices().data();
    const int vert_count = static_cast<int>(input.vertices().size() / 3);
    const int* tris = input.indices().data();
    const int tri_count = static_cast<int>(input.triangle_count());

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope_degrees;
    // Agent sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. With 0.2 high cells, a climb of 0.5 is 2.5 cells and becomes 2, so the agent isn't
    // credited with a step it can't take.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    // 12 world units expressed in cells: 24 at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // An area divides by the cell size squared: 8 square units at a cell size of 0.5 are 32 cells.
    cfg.minRegionArea = static_cast<int>(s.min_region_area / (cfg.cs * cfg.cs));
    // Already in cells, so the world area it covers changes with the cell size: 100 square units
    // at 0.5.
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vert_count, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Happens when the geometry spans less than about half a cell along x or z, such as a lone
    // vertical wall along an axis.
    if (cfg.width <= 0 || cfg.height <= 0) return failure("geometry has no horizontal extent");
    // Widened before multiplying, since 50000 x 50000 would overflow an `int`. Exactly 16 million
    // cells still passes.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL)
        return failure("level too large for one tile at this cell size (" + std::to_string(cfg.width) + " x " +
                       std::to_string(cfg.height) + " cells)");

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failure("out of memory for the height field");
    // 0 is Recast's "not walkable" area. The marking step writes only to triangles within the
    // slope limit, so steeper ones keep this value.
    std::vector<unsigned char> areas(static_cast<std::size_t>(tri_count), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vert_count, tris, tri_count, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vert_count, tris, areas.data(), tri_count, *solid, cfg.walkableClimb))
        return failure("rasterizing failed");
    // The filters change which spans are walkable, so they must run before the compact field,
    // which takes over walkable spans only.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failure("building the compact height field failed");
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so a path for the agent's centre keeps its
    // body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failure("eroding the walkable area failed");
    // The region step grows its regions from these distances, so this must come first.
    if (!rcBuildDistanceField(&ctx, *chf)) return failure("building the distance field failed");
    // The border is 0 because a lone tile has no neighbours to overlap.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failure("building regions failed");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failure("building contours failed");
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failure("building polygons failed");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failure("building the detail mesh failed");
    if (poly->npolys == 0) return failure("nothing walkable in the geometry");
    // Detour refers to a tile's vertices by 16-bit index, so the count must stay below 0xffff.
    if (poly->nverts >= 0xffff) return failure("too many vertices for one tile");

    // Recast leaves polygon flags at 0, and Detour's standard query filter accepts only polygons
    // that share a flag with it. Without this loop the ground would be closed to such queries.
    for (int i = 0; i < poly->npolys; ++i) {
        poly->flags[i] = walk_flag;
        poly->areas[i] = ground_area;
    }

    const auto& links = input.links();
    std::vector<float> link_verts;
    std::vector<float> link_radii;
    std::vector<unsigned char> link_dirs;
    std::vector<unsigned char> link_areas;
    std::vector<unsigned short> link_flags;
    std::vector<unsigned int> link_ids;
    for (const NavLink& l : links) {
        // The arrays run in parallel: link i owns six floats here and entry i in each of the
        // others, so every link must add to all of them.
        link_verts.insert(link_verts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        link_radii.push_back(l.radius);
        link_dirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        link_areas.push_back(link_area);
        link_flags.push_back(link_flag);
        link_ids.push_back(l.id);
    }

    dtNavMeshCreateParams params{};
    // `params` borrows these pointers, so `poly`, `detail` and the link vectors must outlive the
    // call to `dtCreateNavMeshData`.
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = link_verts.data();
    params.offMeshConRad = link_radii.data();
    params.offMeshConDir = link_dirs.data();
    params.offMeshConAreas = link_areas.data();
    params.offMeshConFlags = link_flags.data();
    params.offMeshConUserID = link_ids.data();
    params.offMeshConCount = static_cast<int>(links.size());
    // These three are in world units, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.max_climb;
    // Polygon vertices are stored as cell steps from this corner, so the bounds must come from the
    // same mesh.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return failure("Detour could not build the tile");
    BakedMeshData out;
    // Detour allocated the buffer, so it is copied out and then returned with `dtFree`.
    out.data.assign(data, data + size);
    dtFree(data);
    // Counts ground polygons; the extra ones Detour adds for links are not included.
    out.polygon_count = poly->npolys;
    return out;
}

}  // namespace rg::nav_detail
