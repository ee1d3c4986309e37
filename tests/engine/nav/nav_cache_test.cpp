/*
 * Checks that a baked mesh is stored on disk under a name made from its input, read back on a
 * later start, and replaced or bypassed with one warning when what lies at the path cannot be
 * used. Reuse is tested with separate fixtures, so that the later one has only the disk to go on.
 * For the tile check, a good tile is baked to bytes, changed through offsets worked out from its
 * own header, and written with a matching file header and checksum, so that only the check of the
 * tile itself can refuse it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/nav/nav_bake.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_tile_check.hpp"
#include "nav_test_level.hpp"

namespace rg {
namespace {

namespace fs = std::filesystem;
using nav_test::distance_2d;
using nav_test::TempFolder;
using nav_test::walled_floor;
using Bytes = std::vector<std::uint8_t>;

// Reads raw bytes through the stream buffer, since formatted input would skip those that look like
// white space. A file that cannot be opened gives an empty vector.
Bytes read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(NavCache, SecondBakeReadsTheCacheAndOtherSettingsMissIt) {
    TempFolder dir;
    const NavBuildInput in = walled_floor();
    int baked_polygons = 0;
    {
        nav_test::NavFixture f;
        const NavBakeResult r = f.nav.bake_cached(in, dir.path());
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.from_cache);
        baked_polygons = r.polygon_count;
        EXPECT_TRUE(fs::exists(dir.path() / NavigationWorld::cache_file_name(in)));
    }
    nav_test::NavFixture f;
    const NavBakeResult r = f.nav.bake_cached(in, dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.from_cache);
    EXPECT_EQ(r.polygon_count, baked_polygons);
    EXPECT_EQ(f.engine.log().count(LogLevel::warning), 0u);
    // The wall blocks the straight way at x = 0 from z = -5 to z = 5, so arriving shows that the
    // loaded mesh can be searched and not merely counted.
    NavMeshAgent& agent = f.spawn({0, 0, -5});
    ASSERT_TRUE(agent.set_destination({0, 0, 5}));
    f.run_until([&] { return !agent.has_path() && !agent.path_pending(); });
    EXPECT_LT(distance_2d(agent.transform().position(), {0, 0, 5}), 0.1f);

    NavBuildInput wider = in;
    wider.settings.agent_radius = 0.6f;
    // The agent radius is part of what the name is made from, so a bake with a wider radius misses
    // the old file instead of overwriting it.
    EXPECT_NE(NavigationWorld::cache_file_name(wider), NavigationWorld::cache_file_name(in));
    EXPECT_FALSE(f.nav.bake_cached(wider, dir.path()).from_cache);
}

TEST(NavCache, DamagedCacheFileIsRebakedWithOneWarning) {
    using FileBytes = std::vector<char>;
    struct Case {
        const char* what;
        std::function<void(FileBytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"truncated mid-header", [](FileBytes& b) { b.resize(10); }},
        {"truncated mid-data", [](FileBytes& b) { b.resize(b.size() / 2); }},
        {"bit flipped in the data", [](FileBytes& b) { b[b.size() - 7] ^= 0x10; }},
        {"wrong magic", [](FileBytes& b) { b[0] = 'X'; }},
        {"newer format", [](FileBytes& b) { b[4] = 99; }},
        {"empty", [](FileBytes& b) { b.clear(); }},
    };
    const NavBuildInput in = walled_floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path file = dir.path() / NavigationWorld::cache_file_name(in);
        {
            nav_test::NavFixture f;
            ASSERT_TRUE(f.nav.bake_cached(in, dir.path()).ok);
        }
        FileBytes bytes;
        {
            std::ifstream read(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>());
        }
        c.damage(bytes);
        {
            std::ofstream write(file, std::ios::binary | std::ios::trunc);
            write.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        nav_test::NavFixture f;
        const NavBakeResult r = f.nav.bake_cached(in, dir.path());
        // Damage costs a warning and a new bake but is not an error for the caller, who still gets
        // ok.
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.from_cache);
        const auto warnings = f.engine.log().texts(LogLevel::warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        // The rebake rewrote the file: the next bake reads it.
        nav_test::NavFixture again;
        EXPECT_TRUE(again.nav.bake_cached(in, dir.path()).from_cache);
        EXPECT_EQ(again.engine.log().count(LogLevel::warning), 0u);
    }
}

TEST(NavCache, UnwritableCacheFolderStillGivesAMesh) {
    TempFolder dir;
    fs::create_directories(dir.path().parent_path());
    { std::ofstream blocker(dir.path()); }  // a file where the folder should be
    nav_test::NavFixture f;
    const NavBakeResult r = f.nav.bake_cached(walled_floor(), dir.path());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(f.nav.has_mesh());
    // The failed write is reported once and does not take the mesh away.
    EXPECT_EQ(f.engine.log().count(LogLevel::warning), 1u);
}

/// The walled floor with two jump links across the wall, one of them one way: its tile has
/// off-mesh connections as well as ground polygons.
NavBuildInput linked_floor() {
    NavBuildInput in = walled_floor();
    in.add_link({-3, 0, -3}, {-3, 0, 3});
    in.add_link({3, 0, -3}, {3, 0, 3}, false);
    return in;
}

// The check must accept what the bake produces, since a good tile refused by it would be rebaked
// with a warning on every start. The levels give tiles of different kinds: flat, stepped, crowded,
// far away, and with links.
TEST(NavTileCheck, EveryTileTheBakeMakesPasses) {
    NavBuildInput mission;
    nav_test::add_floor(mission, {0, 0, 0}, {100, 0, 100});
    for (int i = 0; i < 40; ++i)
        mission.add_box({-90.0f + static_cast<float>(i % 8) * 25.0f, 1.5f, -80.0f + static_cast<float>(i / 8) * 35.0f},
                        {2.0f + static_cast<float>(i % 3), 1.5f, 1.5f},
                        glm::angleAxis(static_cast<float>(i), glm::vec3(0, 1, 0)));
    // Steps, a ramp and a bump: polygons at several heights and detail vertices off them.
    NavBuildInput terraces;
    nav_test::add_floor(terraces);
    // Each step's top is at 0.15 * (2 * step + 1), so the tops run 0.15, 0.45, 0.75, 1.05 and
    // 1.35, a rise of 0.3 each time. The centres are 2 apart in z and the boxes reach 1 to each
    // side, so the steps touch without a gap.
    for (int step = 0; step < 5; ++step)
        terraces.add_box({-5, 0.15f * static_cast<float>(step), 2.0f * static_cast<float>(step) - 8},
                         {3, 0.15f * static_cast<float>(step + 1), 1});
    terraces.add_box({5, 0, 0}, {2, 0.2f, 6}, glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));
    const std::vector<glm::vec3> bump = {{0, 0.0f, 4}, {4, 0.0f, 4}, {2, 1.0f, 6}, {2, 0.0f, 8}};
    // Three faces meet at the raised vertex 2, each wound to face up. There is no face underneath,
    // where the floor already lies.
    const std::vector<std::uint32_t> bump_faces = {0, 2, 1, 1, 2, 3, 3, 2, 0};
    terraces.add_triangles(bump, bump_faces);
    NavBuildInput plain;
    nav_test::add_floor(plain);
    // Far from the origin, with fine cells: the floats of collinear vertices round off line.
    NavBuildInput far;
    // Near 4000 neighbouring floats are about 0.00024 apart, so corners meant to be on one line
    // can miss it by about that much, and a convexity check without tolerance could refuse a good
    // polygon.
    far.settings.cell_size = 0.1f;
    nav_test::add_floor(far, {4000, 0, -3000});
    far.add_box({4000, 1, -3000}, {6, 1, 0.5f}, glm::angleAxis(glm::radians(17.0f), glm::vec3(0, 1, 0)));
    far.add_box({4004, 1, -2996}, {1, 1, 1}, glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    for (const NavBuildInput* in : {&plain, &terraces, &mission, &far}) {
        const nav_detail::BakedMeshData baked = nav_detail::bake_mesh_data(*in);
        ASSERT_FALSE(baked.data.empty()) << baked.error;
        // check_tile_data answers with the reason for refusing, so an empty string is a pass.
        EXPECT_EQ(nav_detail::check_tile_data(baked.data.data(), baked.data.size()), "");
    }
    const nav_detail::BakedMeshData linked = nav_detail::bake_mesh_data(linked_floor());
    EXPECT_EQ(nav_detail::check_tile_data(linked.data.data(), linked.data.size()), "");
}

// --- crafted tiles: a cache file whose header and checksum match, around a tile that lies ---

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Copies the header out, so changes to the result do not reach the tile. The tile must hold at
// least a whole header.
dtMeshHeader header_of(const Bytes& tile) {
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    return h;
}

/// Where dtNavMesh::addTile finds each section of a tile, from its header's counts.
struct Layout {
    std::size_t verts, polys, links, details, detail_verts, detail_tris, bv_nodes, off_mesh, end;
};

// Adds up the section sizes from the counts in the header, each rounded up to a multiple of 4. A
// changed count therefore moves every section after it, so offsets have to be taken before the
// header is edited.
Layout layout_of(const Bytes& tile) {
    const dtMeshHeader h = header_of(tile);
    std::size_t at = align4(sizeof(dtMeshHeader));
    // Returns where the current section starts and moves on past it; eight detail triangles of 4
    // bytes, for example, advance by 32. The calls below must stay in storage order, since each
    // one starts where the one before it ended.
    const auto next = [&at](std::size_t element, int count) {
        const std::size_t here = at;
        at += align4(element * static_cast<std::size_t>(count));
        return here;
    };
    Layout l{};
    l.verts = next(3 * sizeof(float), h.vertCount);
    l.polys = next(sizeof(dtPoly), h.polyCount);
    l.links = next(sizeof(dtLink), h.maxLinkCount);
    l.details = next(sizeof(dtPolyDetail), h.detailMeshCount);
    l.detail_verts = next(3 * sizeof(float), h.detailVertCount);
    l.detail_tris = next(4, h.detailTriCount);
    l.bv_nodes = next(sizeof(dtBVNode), h.bvNodeCount);
    l.off_mesh = next(sizeof(dtOffMeshConnection), h.offMeshConCount);
    l.end = at;
    return l;
}

/// Changes element `index` of a section (T is the section's element type).
template <class T>
void edit(Bytes& tile, std::size_t Layout::*section, int index, const std::function<void(T&)>& change) {
    // The caller has to name T, which cannot be deduced from a lambda, and T's size is the
    // distance between elements. The index must lie inside the section. The element is copied out,
    // changed and copied back, since the tile is plain bytes.
    const std::size_t at = layout_of(tile).*section + sizeof(T) * static_cast<std::size_t>(index);
    T value;
    std::memcpy(&value, tile.data() + at, sizeof value);
    change(value);
    std::memcpy(tile.data() + at, &value, sizeof value);
}

// Leaves the sections where they are, so a changed count no longer agrees with the data, which is
// what the count lies rely on.
void edit_header(Bytes& tile, const std::function<void(dtMeshHeader&)>& change) {
    dtMeshHeader h = header_of(tile);
    change(h);
    std::memcpy(tile.data(), &h, sizeof h);
}

template <class T>
T element(const Bytes& tile, std::size_t Layout::*section, int index) {
    T value;
    std::memcpy(&value, tile.data() + layout_of(tile).*section + sizeof(T) * static_cast<std::size_t>(index), sizeof value);
    return value;
}

using DetailTri = std::array<std::uint8_t, 4>;

// In a bounding-volume node, i is a polygon index when it is 0 or more, and a negative i gives the
// number of nodes to skip when the node's box is missed. Returns the first node of the first kind,
// or -1 if there is none, so callers need a tile that has a leaf.
int first_bv_leaf(const Bytes& tile) {
    for (int k = 0; k < header_of(tile).bvNodeCount; ++k)
        if (element<dtBVNode>(tile, &Layout::bv_nodes, k).i >= 0) return k;
    return -1;
}

TEST(NavCacheCraftedTile, EachLieIsRefusedBeforeDetourWithOneWarningAndTheFileIsRebaked) {
    const NavBuildInput in = linked_floor();
    // The hash goes into the file with the tile and has to match the input, or the file would be
    // turned away before its tile was looked at.
    const std::uint64_t hash = nav_detail::hash_input(in);
    const Bytes good = nav_detail::bake_mesh_data(in).data;
    ASSERT_FALSE(good.empty());
    const dtMeshHeader g = header_of(good);
    // The lies below need every section filled.
    ASSERT_EQ(layout_of(good).end, good.size());
    ASSERT_EQ(g.offMeshConCount, 2);
    // At least two ground polygons are needed: with one, the last ground polygon would be polygon
    // 0, and the one-way door below would lead to itself.
    ASSERT_GT(g.offMeshBase, 1);
    ASSERT_GT(g.bvNodeCount, 1);
    ASSERT_GT(g.detailTriCount, 0);
    ASSERT_LT(element<dtBVNode>(good, &Layout::bv_nodes, 0).i, 0) << "the first node is the root, not a leaf";

    constexpr int big = 1 << 20;
    // Makes a lie that sets one header field. The inner function keeps the member pointer and the
    // value by copy, because it is called after this one has returned.
    const auto count = [](int dtMeshHeader::*member, int value) {
        return [member, value](Bytes& t) { edit_header(t, [&](dtMeshHeader& h) { h.*member = value; }); };
    };
    struct Lie {
        const char* what;
        std::function<void(Bytes&)> tell;
        const char* reason;
    };
    // Each reason names the complaint the check must make, so a lie caught for some other fault
    // fails the test. The cut by 8 bytes, for instance, leaves the two off-mesh connections, 36
    // bytes each, short of their 72.
    const std::vector<Lie> lies = {
        {"no tile data", [](Bytes& t) { t.clear(); }, "the tile data is empty"},
        {"cut inside Detour's header", [](Bytes& t) { t.resize(40); }, "40 bytes, shorter than Detour's"},
        {"cut before its last section ends", [](Bytes& t) { t.erase(t.end() - 8, t.end()); },
         "off-mesh connection count 2 needs 72 bytes"},
        {"bytes after its last section", [](Bytes& t) { t.resize(t.size() + 16); }, "16 bytes after its last section"},
        {"not Detour's magic", count(&dtMeshHeader::magic, 0), "wrong magic"},
        {"another Detour version", count(&dtMeshHeader::version, DT_NAVMESH_VERSION + 1), "Detour tile version"},
        {"more polygons than the data holds", count(&dtMeshHeader::polyCount, big), "polygon count 1048576 needs"},
        {"more vertices than the data holds", count(&dtMeshHeader::vertCount, big), "vertex count 1048576 needs"},
        {"more links than the data holds", count(&dtMeshHeader::maxLinkCount, big), "link count 1048576 needs"},
        {"more detail meshes than the data holds", count(&dtMeshHeader::detailMeshCount, big),
         "detail mesh count 1048576 needs"},
        {"more detail vertices than the data holds", count(&dtMeshHeader::detailVertCount, big),
         "detail vertex count 1048576 needs"},
        {"more detail triangles than the data holds", count(&dtMeshHeader::detailTriCount, big),
         "detail triangle count 1048576 needs"},
        {"more bounding-volume nodes than the data holds", count(&dtMeshHeader::bvNodeCount, big),
         "bounding-volume node count 1048576 needs"},
        {"more off-mesh connections than the data holds", count(&dtMeshHeader::offMeshConCount, big),
         "off-mesh connection count 1048576 needs"},
        {"a count whose size overflows an int", count(&dtMeshHeader::polyCount, INT_MAX),
         "polygon count 2147483647 needs"},
        {"a negative count", count(&dtMeshHeader::detailVertCount, -1), "detail vertex count is -1"},
        {"no room for links",
         [](Bytes& t) {
             // The offsets are taken while the header still has the true link count. Removing the
             // section and zeroing the count together keeps the sizes consistent, so the missing
             // links are what is left to refuse.
             const Layout l = layout_of(t);
             t.erase(t.begin() + static_cast<std::ptrdiff_t>(l.links), t.begin() + static_cast<std::ptrdiff_t>(l.details));
             edit_header(t, [](dtMeshHeader& h) { h.maxLinkCount = 0; });
         },
         "no room for links"},
        {"off-mesh connections that do not end the polygons", count(&dtMeshHeader::offMeshBase, g.offMeshBase - 1),
         "off-mesh connections start at polygon"},
        {"a polygon on a vertex past the last",
         [](Bytes& t) {
             const int past = header_of(t).vertCount;
             edit<dtPoly>(t, &Layout::polys, 0, [past](dtPoly& p) { p.verts[1] = static_cast<unsigned short>(past); });
         },
         "polygon 0 uses vertex"},
        {"a polygon of seven vertices",
         [](Bytes& t) { edit<dtPoly>(t, &Layout::polys, 0, [](dtPoly& p) { p.vertCount = 7; }); },
         "polygon 0 has 7 vertices"},
        {"a neighbour past the ground polygons",
         [ground = g.offMeshBase](Bytes& t) {
             // neis holds a polygon index plus one, because 0 marks a wall. With 12 ground
             // polygons, 0 to 11, the value 13 leads to polygon 12, the first off-mesh one.
             edit<dtPoly>(t, &Layout::polys, 0, [ground](dtPoly& p) { p.neis[0] = static_cast<unsigned short>(ground + 1); });
         },
         "polygon 0 edge 0 leads to polygon"},
        {"a wall made a one-way door",  // Detour's raycasts would go back and forth through it
         [ground = g.offMeshBase](Bytes& t) {
             edit<dtPoly>(t, &Layout::polys, 0, [ground](dtPoly& p) {
                 // Finds the first edge that is a wall and changes only that one. The last ground
                 // polygon gets no edge back to match, which makes the door one way.
                 for (int j = 0; j < p.vertCount; ++j)
                     if (p.neis[j] == 0) {
                         p.neis[j] = static_cast<unsigned short>(ground);  // the last ground polygon
                         return;
                     }
             });
         },
         "which has no such edge back"},
        {"a wall made a door to its own polygon",
         [](Bytes& t) {
             edit<dtPoly>(t, &Layout::polys, 0, [](dtPoly& p) {
                 for (int j = 0; j < p.vertCount; ++j)
                     if (p.neis[j] == 0) {
                         // With the plus one, 1 means polygon 0, the polygon being edited.
                         p.neis[j] = 1;
                         return;
                     }
             });
         },
         "leads to itself"},
        {"a polygon wound the other way",
         [](Bytes& t) {
             // Only the first vertCount entries are in use, so reversing just these turns the
             // winding round without bringing in unused ones.
             edit<dtPoly>(t, &Layout::polys, 0, [](dtPoly& p) { std::reverse(p.verts, p.verts + p.vertCount); });
         },
         "polygon 0 is not convex"},
        {"a polygon folded flat",  // all its corners on one line
         [](Bytes& t) {
             // Corner 0 stays and the others go to its x plus 1, plus 2 and so on at the same z,
             // so seen from above they form a line with no area.
             const dtPoly p = element<dtPoly>(t, &Layout::polys, 0);
             const auto first = element<std::array<float, 3>>(t, &Layout::verts, p.verts[0]);
             for (int j = 1; j < p.vertCount; ++j)
                 edit<std::array<float, 3>>(t, &Layout::verts, p.verts[j], [&](std::array<float, 3>& v) {
                     v[0] = first[0] + static_cast<float>(j);
                     v[2] = first[2];
                 });
         },
         "has no area or is wound the wrong way"},
        {"a link's polygon typed as ground",
         [last = g.polyCount - 1](Bytes& t) {
             edit<dtPoly>(t, &Layout::polys, last, [](dtPoly& p) { p.setType(DT_POLYTYPE_GROUND); });
         },
         "should be an off-mesh connection"},
        {"detail vertices past the end",
         [](Bytes& t) { edit<dtPolyDetail>(t, &Layout::details, 0, [](dtPolyDetail& d) { d.vertBase = 0xfffff000u; }); },
         "detail mesh 0 uses detail vertices"},
        {"detail triangles past the end",
         [tris = g.detailTriCount](Bytes& t) {
             edit<dtPolyDetail>(t, &Layout::details, 0,
                                [tris](dtPolyDetail& d) { d.triBase = static_cast<unsigned int>(tris); });
         },
         "detail mesh 0 uses detail triangles"},
        {"a detail mesh with no triangles",
         [](Bytes& t) { edit<dtPolyDetail>(t, &Layout::details, 0, [](dtPolyDetail& d) { d.triCount = 0; }); },
         "detail mesh 0 has no triangles"},
        {"a detail triangle on a vertex past its mesh's",
         [](Bytes& t) {
             // The detail triangles of all polygons share one section, and triBase is where those
             // of detail mesh 0 begin. 255 is the largest index a byte can hold.
             const auto first = static_cast<int>(element<dtPolyDetail>(t, &Layout::details, 0).triBase);
             edit<DetailTri>(t, &Layout::detail_tris, first, [](DetailTri& tri) { tri[0] = 255; });
         },
         "detail mesh 0 has a triangle on vertex 255"},
        {"a detail mesh with no boundary edge",
         [](Bytes& t) {
             // The fourth byte of a detail triangle carries the flags of its edges. It is cleared
             // in every triangle of the mesh, since one flag left over would still mark a
             // boundary.
             const auto d = element<dtPolyDetail>(t, &Layout::details, 0);
             for (int k = 0; k < d.triCount; ++k)
                 edit<DetailTri>(t, &Layout::detail_tris, static_cast<int>(d.triBase) + k, [](DetailTri& tri) { tri[3] = 0; });
         },
         "detail mesh 0 has no boundary edge"},
        {"a bounding-volume leaf past the ground polygons",
         [ground = g.offMeshBase](Bytes& t) {
             edit<dtBVNode>(t, &Layout::bv_nodes, first_bv_leaf(t), [ground](dtBVNode& n) { n.i = ground; });
         },
         "names polygon"},
        {"a bounding-volume skip past the last node",
         [nodes = g.bvNodeCount](Bytes& t) {
             // With 15 nodes, a skip of 15 from the root ends just past the last node and is
             // valid, while -(15 + 1) skips 16 and runs beyond. The case after this one uses
             // INT_MIN, whose positive value does not fit an int.
             edit<dtBVNode>(t, &Layout::bv_nodes, 0, [nodes](dtBVNode& n) { n.i = -(nodes + 1); });
         },
         "bounding-volume node 0 skips"},
        {"a skip of minus the largest int",
         [](Bytes& t) { edit<dtBVNode>(t, &Layout::bv_nodes, 0, [](dtBVNode& n) { n.i = INT_MIN; }); },
         "bounding-volume node 0 skips 2147483648"},
        {"a link on another polygon",
         [](Bytes& t) {
             edit<dtOffMeshConnection>(t, &Layout::off_mesh, 1, [](dtOffMeshConnection& c) { c.poly = 0; });
         },
         "off-mesh connection 1 is on polygon 0"},
        {"a vertex that is not a number",
         [](Bytes& t) {
             edit<std::array<float, 3>>(t, &Layout::verts, 0,
                                        [](std::array<float, 3>& v) { v[0] = std::numeric_limits<float>::quiet_NaN(); });
         },
         "vertex 0 is not finite"},
        {"a vertex far beyond any level",  // squared distances overflow and Detour's search falls through
         [](Bytes& t) { edit<std::array<float, 3>>(t, &Layout::verts, 2, [](std::array<float, 3>& v) { v[2] = 3e30f; }); },
         "vertex 2 is not finite or beyond 10000 km"},
        {"bounds far beyond any level",
         [](Bytes& t) { edit_header(t, [](dtMeshHeader& h) { h.bmin[0] = -1e22f; }); },
         "the tile's bounds or agent sizes are not finite or beyond 10000 km"},
        {"bounds a hair wide",  // every area query would visit millions of tile slots
         [](Bytes& t) { edit_header(t, [](dtMeshHeader& h) { h.bmax[0] = h.bmin[0] + 1e-6f; }); },
         "the tile's bounds are inside out or under 10 cm across"},
    };

    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.what);
        TempFolder dir;
        const fs::path file = dir.path() / NavigationWorld::cache_file_name(in);
        Bytes tile = good;
        lie.tell(tile);
        // An empty string means that the file was written. It is stored under the input's own name
        // and hash, so the bake below takes it for its own cache.
        ASSERT_EQ(nav_detail::write_cache_file(file, hash, tile), "");
        {
            nav_test::NavFixture f;
            const NavBakeResult r = f.nav.bake_cached(in, dir.path());
            EXPECT_TRUE(r.ok);
            EXPECT_FALSE(r.from_cache);
            EXPECT_EQ(r.link_count, 2);
            const auto warnings = f.engine.log().texts(LogLevel::warning);
            ASSERT_EQ(warnings.size(), 1u);
            // rfind with a start of 0 can only match at the very beginning, so a result of 0 means
            // that the warning starts with this text.
            EXPECT_EQ(warnings[0].rfind("Navigation cache " + file.string() + ": bad mesh data: ", 0), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find(lie.reason), std::string::npos) << warnings[0];
            // The mesh it baked instead is whole: an agent crosses by a link.
            NavMeshAgent& agent = f.spawn({-3, 0, -5});
            ASSERT_TRUE(agent.set_destination({-3, 0, 5}));
            f.run_until([&] { return !agent.has_path() && !agent.path_pending(); }, 2400);
            EXPECT_LT(distance_2d(agent.transform().position(), {-3, 0, 5}), 0.5f);
        }
        // The rebake replaced the file with the one a clean bake writes; the next start reads it.
        EXPECT_EQ(read_bytes(file), nav_detail::cache_file_bytes(hash, good));
        nav_test::NavFixture again;
        EXPECT_TRUE(again.nav.bake_cached(in, dir.path()).from_cache);
        EXPECT_EQ(again.engine.log().count(LogLevel::warning), 0u);
    }
}

// --- what the cache path may hold ---

TEST(NavCache, FileOverTheSizeLimitIsRebakedWithOneWarning) {
    TempFolder dir;
    const NavBuildInput in = walled_floor();
    const fs::path file = dir.path() / NavigationWorld::cache_file_name(in);
    {
        nav_test::NavFixture f;
        ASSERT_TRUE(f.nav.bake_cached(in, dir.path()).ok);
    }
    const Bytes written = read_bytes(file);
    // One byte over the limit is the smallest size that must be refused. The start of the file
    // still holds the good cache, so it is the added length that makes it unusable.
    fs::resize_file(file, nav_detail::max_cache_file_size + 1);  // sparse: costs no disk
    nav_test::NavFixture f;
    const NavBakeResult r = f.nav.bake_cached(in, dir.path());
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.from_cache);
    const auto warnings = f.engine.log().texts(LogLevel::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Navigation cache " + file.string() + ": larger than the cache file limit of 64 MiB (" +
                               std::to_string(nav_detail::max_cache_file_size + 1) + " bytes); rebaking");
    EXPECT_EQ(read_bytes(file), written);
}

TEST(NavCache, MeshDataTooLargeToReadBackIsNotWritten) {
    TempFolder dir;
    const fs::path file = dir.path() / "navmesh_big.bin";
    // With the header in front this comes to one byte more than a file may have. Written anyway,
    // it would be refused and rebaked on every start.
    const Bytes limit_data(nav_detail::max_cache_file_size - nav_detail::cache_header_size + 1);
    const std::string why = nav_detail::write_cache_file(file, 1, limit_data);
    EXPECT_NE(why.find("limit of 64 MiB"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(file));
}

TEST(NavCache, SomethingOtherThanAFileAtThePathIsLeftAloneAndTheMeshBakedWithOneWarning) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type type;  // as the path's own entry
    };
    // Reading is no way to find out what these are: opening a FIFO to read waits for a writer, and
    // /dev/zero never ends.
    const std::vector<Case> cases = {
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p);
             std::ofstream(p / "keep.txt") << "mine";
         },
         fs::file_type::directory},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
    };
    const NavBuildInput in = walled_floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::create_directories(dir.path());
        const fs::path file = dir.path() / NavigationWorld::cache_file_name(in);
        c.make(file);
        // The second start finds the same thing at the path and must warn again, which shows that
        // the first one neither replaced nor removed it.
        for (int start = 0; start < 2; ++start) {
            nav_test::NavFixture f;
            const NavBakeResult r = f.nav.bake_cached(in, dir.path());
            EXPECT_TRUE(r.ok);
            EXPECT_FALSE(r.from_cache);
            EXPECT_TRUE(f.nav.has_mesh());
            const auto warnings = f.engine.log().texts(LogLevel::warning);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], "Navigation cache " + file.string() +
                                       ": not a regular file; baking without it and leaving it as it is");
            // symlink_status looks at the link itself; status would follow it and report the
            // device.
            EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        }
    }
}

TEST(NavCache, LeftoverTemporaryOfAnyKindDoesNotStopTheWrite) {
    const NavBuildInput in = walled_floor();
    TempFolder dir;
    fs::create_directories(dir.path());
    const fs::path file = dir.path() / NavigationWorld::cache_file_name(in);
    fs::path temp = file;
    temp += ".tmp";
    ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);  // opening it to write would wait for a reader
    {
        nav_test::NavFixture f;
        ASSERT_TRUE(f.nav.bake_cached(in, dir.path()).ok);
        EXPECT_EQ(f.engine.log().count(LogLevel::warning), 0u);
    }
    nav_test::NavFixture f;
    // The first bake would be ok even without a written file, so reading it back is what shows
    // that the write went through.
    EXPECT_TRUE(f.nav.bake_cached(in, dir.path()).from_cache);
}

}  // namespace
}  // namespace rg
