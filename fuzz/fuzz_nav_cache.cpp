// Feeds arbitrary bytes to the navigation cache reader twice: as a whole cache file (expecting
// the input hash the file itself names, so only its size, checksum and tile stand in the way),
// and as the tile of a file with a matching header and checksum, which is what a crafted file
// looks like. A refusal must say why. A tile the reader accepts is handed to Detour as the game
// hands it (mesh, query, crowd) and walked with the calls the game makes.
//
// Detour comes from the system and is not instrumented, so an accepted tile is placed between
// pages that can be neither read nor written: any access past either end of it faults.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_cache.hpp"

namespace {

/// The tile, ending where an inaccessible region starts and starting just after another.
class GuardedTile {
public:
    explicit GuardedTile(const std::vector<std::uint8_t>& data) {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        body_ = (data.size() + page - 1) / page * page;
        total_ = guard + body_ + guard;
        void* base = ::mmap(nullptr, total_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) std::abort();
        base_ = static_cast<std::uint8_t*>(base);
        if (::mprotect(base_ + guard, body_, PROT_READ | PROT_WRITE) != 0) std::abort();
        data_ = base_ + guard + body_ - data.size();
        std::memcpy(data_, data.data(), data.size());
        size_ = static_cast<int>(data.size());
    }
    ~GuardedTile() { ::munmap(base_, total_); }
    GuardedTile(const GuardedTile&) = delete;
    GuardedTile& operator=(const GuardedTile&) = delete;

    unsigned char* data() const { return data_; }
    int size() const { return size_; }

private:
    static constexpr std::size_t guard = std::size_t{4} << 20;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t body_ = 0;
    std::size_t total_ = 0;
    int size_ = 0;
};

void walk_with_detour(const std::vector<std::uint8_t>& data) {
    GuardedTile tile(data);
    dtNavMesh* mesh = dtAllocNavMesh();
    // The tile stays ours (no DT_TILE_FREE_DATA): it lives in the guarded mapping.
    if (!mesh || dtStatusFailed(mesh->init(tile.data(), tile.size(), 0))) std::abort();  // accepted means usable
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 512))) std::abort();

    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    const dtMeshHeader& h = *t->header;
    const float centre[3] = {(h.bmin[0] + h.bmax[0]) / 2, (h.bmin[1] + h.bmax[1]) / 2, (h.bmin[2] + h.bmax[2]) / 2};
    std::vector<std::array<float, 3>> points = {{centre[0], centre[1], centre[2]},
                                                {h.bmin[0], h.bmin[1], h.bmin[2]},
                                                {h.bmax[0], h.bmax[1], h.bmax[2]}};
    for (int i = 0; i < h.polyCount && i < 4; ++i) {
        const float* v = &t->verts[t->polys[i].verts[0] * 3];
        points.push_back({v[0], v[1], v[2]});
    }

    const dtQueryFilter filter;
    const float extents[3] = {10.0f, 20.0f, 10.0f};
    std::vector<dtPolyRef> refs;
    for (const auto& p : points) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(p.data(), extents, &filter, &ref, nearest);
        if (!ref) continue;
        refs.push_back(ref);
        float closest[3];
        bool over = false;
        query->closestPointOnPoly(ref, p.data(), closest, &over);
        float height = 0.0f;
        query->getPolyHeight(ref, nearest, &height);
        // A ray from here toward the tile's far corner, as the game's line-of-walk checks.
        dtRaycastHit hit{};
        dtPolyRef path[32];
        hit.path = path;
        hit.maxPath = 32;
        query->raycast(ref, nearest, h.bmax, &filter, 0, &hit);
    }
    for (int i = h.offMeshBase; i < h.polyCount; ++i) {
        float start[3], end[3];
        mesh->getOffMeshConnectionPolyEndPoints(0, mesh->getPolyRefBase(t) | static_cast<dtPolyRef>(i), start, end);
        mesh->getOffMeshConnectionByRef(mesh->getPolyRefBase(t) | static_cast<dtPolyRef>(i));
    }

    // Two agents crossing the tile, as the crowd moves zombies.
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(4, 2.0f, mesh)) std::abort();
    dtCrowdAgentParams params{};
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    for (std::size_t a = 0; a + 1 < points.size() && a < 2; ++a) {
        const int agent = crowd->addAgent(points[a].data(), &params);
        if (agent < 0 || refs.empty()) continue;
        float target[3];
        dtPolyRef target_ref = 0;
        query->findNearestPoly(points[a + 1].data(), extents, &filter, &target_ref, target);
        if (target_ref) crowd->requestMoveTarget(agent, target_ref, target);
    }
    for (int step = 0; step < 8; ++step) crowd->update(0.1f, nullptr);

    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

void expect_reasoned(const rg::nav_detail::CacheRead& read) {
    if (!read.found) std::abort();  // bytes in hand are always found
    if (read.error.empty() == read.data.empty()) std::abort();  // accepted data, or a reason
    if (read.error.empty()) walk_with_detour(read.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace nd = rg::nav_detail;
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::uint64_t hash = 0;
    if (size >= 16) std::memcpy(&hash, data + 8, sizeof hash);
    expect_reasoned(nd::parse_cache_bytes(bytes, hash));

    // The tile after the header, rewrapped as the writer wraps it.
    const std::size_t skip = size < nd::cache_header_size ? 0 : nd::cache_header_size;
    const std::vector<std::uint8_t> tile(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    expect_reasoned(nd::parse_cache_bytes(nd::cache_file_bytes(hash, tile), hash));
    return 0;
}
