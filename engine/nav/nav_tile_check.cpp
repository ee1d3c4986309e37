#include "engine/nav/nav_tile_check.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

namespace rg::nav_detail {

namespace {

using std::to_string;

/// The T at byte `at`: the data may sit at any address.
template <class T>
T load(const std::uint8_t* data, std::int64_t at) {
    T v;
    std::memcpy(&v, data + at, sizeof v);
    return v;
}

constexpr std::int64_t align4(std::int64_t n) { return (n + 3) & ~std::int64_t{3}; }

/// Finite and within max_tile_coordinate (NaN fails the comparison).
bool in_range(float v) { return std::fabs(v) <= max_tile_coordinate; }
bool in_range3(const float* v) { return in_range(v[0]) && in_range(v[1]) && in_range(v[2]); }

std::string limit_text() { return to_string(static_cast<long>(max_tile_coordinate / 1000.0f)) + " km"; }

/// One section of the tile, in the order dtNavMesh::addTile cuts them.
struct Section {
    const char* name;
    int count;
    std::int64_t element_size;
    std::int64_t at = 0;  // byte offset, once laid out

    std::int64_t element(int i) const { return at + element_size * i; }
};

/// What the header says beyond its sections' sizes.
std::string check_header(const dtMeshHeader& h) {
    if (h.polyCount < 1) return "the tile has no polygons";
    if (h.maxLinkCount < 1) return "the tile has no room for links";
    if (h.offMeshConCount < 0 || h.offMeshBase < 0 || h.offMeshBase != h.polyCount - h.offMeshConCount)
        return "the tile's off-mesh connections start at polygon " + to_string(h.offMeshBase) + ", which with " +
               to_string(h.offMeshConCount) + " of them does not end at its " + to_string(h.polyCount) + " polygons";
    if (h.detailMeshCount != h.offMeshBase)
        return "the tile has " + to_string(h.detailMeshCount) + " detail meshes for " + to_string(h.offMeshBase) +
               " ground polygons";
    const bool sizes = in_range3(h.bmin) && in_range3(h.bmax) && in_range(h.walkableHeight) &&
                       in_range(h.walkableRadius) && in_range(h.walkableClimb);
    if (!sizes) return "the tile's bounds or agent sizes are not finite or beyond " + limit_text();
    if (!std::isfinite(h.bvQuantFactor)) return "the tile's bounding-volume scale is not finite";
    if (!(h.bmax[0] - h.bmin[0] >= min_tile_extent && h.bmin[1] <= h.bmax[1] && h.bmax[2] - h.bmin[2] >= min_tile_extent))
        return "the tile's bounds are inside out or under " + to_string(static_cast<int>(min_tile_extent * 100.0f)) +
               " cm across";
    if (h.bvNodeCount > 0 && !(h.bvQuantFactor > 0.0f)) return "the tile's bounding-volume scale is not positive";
    return {};
}

/// Detour casts rays across polygons and finds points on them taking each as convex and wound
/// as Recast writes them (every corner turning the same way in x-z), and a ray leaves one
/// polygon through an edge into the next; a polygon that folds back on itself can hand the
/// ray back and forth for ever. A vertex may lie on the wrong side of an edge by rounding
/// (collinear vertices stored as floats), not more.
std::string check_polygon_shape(const float* tile_verts, const dtPoly& p) {
    constexpr float rounding = 0.01f;  // of the two lengths, for a cross product
    const auto at = [&](int k) { return &tile_verts[p.verts[k % p.vertCount] * 3]; };
    double twice_area = 0.0;
    for (int j = 0; j < p.vertCount; ++j) {
        const float* a = at(j);
        const float* b = at(j + 1);
        const float ex = b[0] - a[0], ez = b[2] - a[2];
        for (int k = 2; k < p.vertCount; ++k) {
            const float* c = at(j + k);
            const float cx = c[0] - a[0], cz = c[2] - a[2];
            const float cross = ex * cz - ez * cx;
            if (cross > rounding * std::hypot(ex, ez) * std::hypot(cx, cz)) return " is not convex";
        }
        if (j >= 1 && j + 1 < p.vertCount) {
            const float* o = at(0);
            twice_area += double(a[0] - o[0]) * (b[2] - o[2]) - double(a[2] - o[2]) * (b[0] - o[0]);
        }
    }
    if (!(twice_area < 0.0)) return " has no area or is wound the wrong way";
    return {};
}

/// Ground polygon `i` with its detail mesh `d`: indices inside the detail arrays, triangles
/// on the polygon's and the detail mesh's own vertices, one boundary edge at least.
std::string check_detail_mesh(const std::uint8_t* data, const dtMeshHeader& h, const Section& tris, int i,
                              const dtPoly& p, const dtPolyDetail& d) {
    const auto name = [i] { return "detail mesh " + to_string(i); };
    if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount)
        return name() + " uses detail vertices " + to_string(d.vertBase) + " to " +
               to_string(std::int64_t{d.vertBase} + d.vertCount - 1) + ", the tile has " + to_string(h.detailVertCount);
    if (d.triCount == 0) return name() + " has no triangles";
    if (std::int64_t{d.triBase} + d.triCount > h.detailTriCount)
        return name() + " uses detail triangles " + to_string(d.triBase) + " to " +
               to_string(std::int64_t{d.triBase} + d.triCount - 1) + ", the tile has " + to_string(h.detailTriCount);
    const int corners = p.vertCount + d.vertCount;
    bool boundary = false;
    for (int t = 0; t < d.triCount; ++t) {
        const auto tri = load<std::array<std::uint8_t, 4>>(data, tris.element(static_cast<int>(d.triBase) + t));
        for (int k = 0; k < 3; ++k) {
            if (tri[static_cast<std::size_t>(k)] >= corners)
                return name() + " has a triangle on vertex " + to_string(tri[static_cast<std::size_t>(k)]) + " of " +
                       to_string(corners);
            if (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) boundary = true;
        }
    }
    if (!boundary) return name() + " has no boundary edge";
    return {};
}

}  // namespace

std::string check_tile_data(const std::uint8_t* data, std::size_t size) {
    constexpr std::int64_t header_size = align4(sizeof(dtMeshHeader));
    if (size == 0) return "the tile data is empty";
    if (size < static_cast<std::size_t>(header_size))
        return "the tile data is " + to_string(size) + " bytes, shorter than Detour's " + to_string(header_size) +
               "-byte tile header";
    // Detour keeps the size, and every section's, in an int.
    if (size > static_cast<std::size_t>(INT_MAX)) return "the tile data is larger than Detour can hold";
    const auto h = load<dtMeshHeader>(data, 0);
    if (h.magic != DT_NAVMESH_MAGIC) return "the tile data is not a Detour tile (wrong magic)";
    if (h.version != DT_NAVMESH_VERSION)
        return "Detour tile version " + to_string(h.version) + ", this build reads version " + to_string(DT_NAVMESH_VERSION);

    Section verts{"vertex", h.vertCount, 3 * sizeof(float)};
    Section polys{"polygon", h.polyCount, sizeof(dtPoly)};
    Section links{"link", h.maxLinkCount, sizeof(dtLink)};
    Section details{"detail mesh", h.detailMeshCount, sizeof(dtPolyDetail)};
    Section detail_verts{"detail vertex", h.detailVertCount, 3 * sizeof(float)};
    Section detail_tris{"detail triangle", h.detailTriCount, 4};
    Section bv_nodes{"bounding-volume node", h.bvNodeCount, sizeof(dtBVNode)};
    Section off_mesh{"off-mesh connection", h.offMeshConCount, sizeof(dtOffMeshConnection)};
    Section* const sections[] = {&verts, &polys, &links, &details, &detail_verts, &detail_tris, &bv_nodes, &off_mesh};

    for (const Section* s : sections)
        if (s->count < 0) return "the tile header's " + std::string(s->name) + " count is " + to_string(s->count);

    const auto total = static_cast<std::int64_t>(size);
    std::int64_t at = header_size;
    for (Section* s : sections) {
        const std::int64_t bytes = align4(s->element_size * s->count);
        if (bytes > total - at)
            return "the tile header's " + std::string(s->name) + " count " + to_string(s->count) + " needs " +
                   to_string(bytes) + " bytes from byte " + to_string(at) + ", past the end of the " + to_string(total) +
                   "-byte tile data";
        s->at = at;
        at += bytes;
    }
    if (at != total) return "the tile data has " + to_string(total - at) + " bytes after its last section";
    if (std::string why = check_header(h); !why.empty()) return why;

    for (int i = 0; i < verts.count; ++i)
        if (!in_range3(load<std::array<float, 3>>(data, verts.element(i)).data()))
            return "vertex " + to_string(i) + " is not finite or beyond " + limit_text();
    for (int i = 0; i < detail_verts.count; ++i)
        if (!in_range3(load<std::array<float, 3>>(data, detail_verts.element(i)).data()))
            return "detail vertex " + to_string(i) + " is not finite or beyond " + limit_text();

    // The vertices, aligned, for the polygons' shapes.
    std::vector<float> vertex_data(static_cast<std::size_t>(verts.count) * 3);
    if (verts.count > 0) std::memcpy(vertex_data.data(), data + verts.at, vertex_data.size() * sizeof(float));

    const int ground = h.offMeshBase;
    for (int i = 0; i < polys.count; ++i) {
        const auto p = load<dtPoly>(data, polys.element(i));
        const auto name = [i] { return "polygon " + to_string(i); };
        const bool link = i >= ground;
        if (p.getType() != (link ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return name() + (link ? " should be an off-mesh connection" : " should be a ground polygon");
        if (link ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return name() + " has " + to_string(p.vertCount) + " vertices";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= verts.count)
                return name() + " uses vertex " + to_string(p.verts[j]) + ", the tile has " + to_string(verts.count);
            // 0 is a wall and an outward portal leads to a neighbour tile (there is none);
            // anything else is 1 + the index of the ground polygon across the edge. An
            // off-mesh connection is joined by its links alone.
            const unsigned short across = p.neis[j];
            if (link ? across != 0 : across != 0 && !(across & DT_EXT_LINK) && across > ground)
                return name() + " edge " + to_string(j) + " leads to polygon " + to_string(across - 1) + ", the tile has " +
                       to_string(ground) + " ground polygons";
            if (across == i + 1) return name() + " edge " + to_string(j) + " leads to itself";
        }
        if (link) continue;
        if (std::string why = check_polygon_shape(vertex_data.data(), p); !why.empty()) return name() + why;
        const auto d = load<dtPolyDetail>(data, details.element(i));
        if (std::string why = check_detail_mesh(data, h, detail_tris, i, p, d); !why.empty()) return why;
    }
    // Across every inner edge the neighbour has the same edge, reversed, leading back: a ray
    // Detour casts leaves a polygon through an edge and enters the next through it, and a
    // one-sided edge can send it back and forth for ever.
    for (int i = 0; i < ground; ++i) {
        const auto p = load<dtPoly>(data, polys.element(i));
        for (int j = 0; j < p.vertCount; ++j) {
            const unsigned short across = p.neis[j];
            if (across == 0 || (across & DT_EXT_LINK)) continue;
            const auto q = load<dtPoly>(data, polys.element(across - 1));
            const unsigned short a = p.verts[j];
            const unsigned short b = p.verts[(j + 1) % p.vertCount];
            bool back = false;
            for (int k = 0; k < q.vertCount && !back; ++k)
                back = q.neis[k] == i + 1 && q.verts[k] == b && q.verts[(k + 1) % q.vertCount] == a;
            if (!back)
                return "polygon " + to_string(i) + " edge " + to_string(j) + " leads to polygon " +
                       to_string(across - 1) + ", which has no such edge back";
        }
    }

    for (int k = 0; k < bv_nodes.count; ++k) {
        const auto node = load<dtBVNode>(data, bv_nodes.element(k));
        // A leaf names a ground polygon; any other node holds minus the nodes to skip.
        if (node.i >= 0 ? node.i >= ground : k - std::int64_t{node.i} > bv_nodes.count)
            return "bounding-volume node " + to_string(k) + (node.i >= 0 ? " names polygon " : " skips ") +
                   to_string(node.i >= 0 ? std::int64_t{node.i} : -std::int64_t{node.i}) +
                   (node.i >= 0 ? ", the tile has " + to_string(ground) + " ground polygons"
                                : " nodes, past the last of " + to_string(bv_nodes.count));
    }

    for (int k = 0; k < off_mesh.count; ++k) {
        const auto c = load<dtOffMeshConnection>(data, off_mesh.element(k));
        const auto name = [k] { return "off-mesh connection " + to_string(k); };
        if (c.poly != ground + k)
            return name() + " is on polygon " + to_string(c.poly) + ", its own is " + to_string(ground + k);
        if (!in_range3(c.pos) || !in_range3(c.pos + 3) || !in_range(c.rad))
            return name() + " has a position or radius that is not finite or beyond " + limit_text();
    }
    return {};
}

}  // namespace rg::nav_detail
