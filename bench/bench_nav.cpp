// Navigation costs against raw Recast/Detour doing the same work in the same run:
//   BM_AgentFrame/N      one frame of N NavMeshAgents walking to random destinations on a
//                        100 x 100 m level with obstacles (engine frame: crowd step, link and
//                        arrival bookkeeping, transform writes), against a raw dtCrowd on the
//                        same mesh data with the same agents and destinations, copying
//                        positions out. Counters: us_per_agent, raw_us_per_agent,
//                        ratio_vs_raw_crowd (aim: at most 1.25).
//   BM_BakeMissionLevel  NavigationWorld::bake of a 200 x 200 m level with 40 boxes, against
//                        the plain Recast pipeline with the same settings. Counters: ms,
//                        raw_ms, ratio_vs_raw_recast.
// Counters are medians of batches of both run in turns, so a busy machine slows both alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"

#include "bench/bench_timing.hpp"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
using namespace rg_bench;

// --- levels ---

rg::NavBuildInput level(float half_size, int boxes, std::uint32_t seed) {
    // Box arguments are a centre and half extents in metres, so `half_size` 50 gives a floor 100 m
    // across. The floor's centre is 0.1 m below zero and it is 0.1 m thick either way, which puts
    // its top at y = 0, the height make_plan samples at.
    rg::NavBuildInput in;
    in.add_box({0, -0.1f, 0}, {half_size, 0.1f, half_size});
    // A fixed seed gives the same level on each run of one build, so figures from two runs
    // describe the same geometry.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> where(-half_size * 0.9f, half_size * 0.9f);
    std::uniform_real_distribution<float> size(1.0f, 4.0f);
    std::uniform_real_distribution<float> turn(0.0f, 3.14159f);
    // Centre and half height are both 1.5, so a box stands on the floor and reaches y = 3, with
    // sides of 2 to 8 m. Centres stay within 90% of the floor: at half size 50 that is 45 m, and
    // the turned corner of a 4 m half extent reaches 5.66 m further, so a box may stick out
    // slightly past the edge.
    for (int i = 0; i < boxes; ++i)
        in.add_box({where(rng), 1.5f, where(rng)}, {size(rng), 1.5f, size(rng)},
                   glm::angleAxis(turn(rng), glm::vec3(0, 1, 0)));
    return in;
}

/// The plain Recast pipeline with the settings NavigationWorld uses: the baseline for baking.
std::vector<unsigned char> raw_recast_bake(const rg::NavBuildInput& input) {
    const rg::NavBuildSettings& s = input.settings;
    const float* verts = input.vertices().data();
    const int nv = static_cast<int>(input.vertices().size() / 3);
    const int* tris = input.indices().data();
    const int nt = static_cast<int>(input.triangle_count());
    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope_degrees;
    // Recast takes these three as whole cells. Height and radius round up and climb rounds down,
    // so rounding only makes the mesh stricter than the settings: a 0.4 m radius on 0.3 m cells
    // would become 2 cells, or 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is an area in world units, while Recast counts cells, hence the division by one
    // cell's area. The merge limit below is already in cells.
    cfg.minRegionArea = static_cast<int>(s.min_region_area / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Six is the most vertices per polygon that Detour accepts; dtCreateNavMeshData refuses a mesh
    // built with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The grid size is worked out from the bounds, so this call has to come first.
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // False turns off Recast's own logging and timers, which would otherwise add to the measured
    // time.
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is Recast's unwalkable area. The marking call only raises triangles that are flat
    // enough, so steep ones keep the zero.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *hf, cfg.walkableClimb);
    // This filter can make spans walkable again, so it runs before the ledge filter; the other way
    // round it could undo that filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Shrinking the walkable area by the agent's radius lets Detour treat an agent as a point:
    // wherever its centre may be, its body clears the walls.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions grows its regions from this distance field, so the field must exist by then.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // rcBuildPolyMesh leaves the flags at zero, and Detour's default filter rejects a polygon with
    // no flag set, so without this loop no query or path would find any ground.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = 1;
        pmesh->areas[i] = 0;
    }
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Unlike the rcConfig values, these are in world units, so they come straight from the
    // settings and not from the rounded cell counts.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    // Detour allocated the tile, so it is copied into a vector the caller owns and then released
    // with dtFree, the partner of dtAlloc.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    // The compact heightfield has to live until here because the detail mesh samples its heights
    // from it.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return out;
}

// --- agents: the same starts and destination sequences for both ---

struct Plan {
    std::vector<glm::vec3> starts;
    std::vector<glm::vec3> goals;  // a long list both sides walk through in the same order
};

// Needs a baked `nav`: `point` draws again until sample_position finds mesh within its 1 m limit,
// so on an empty mesh it would not return. Drawing from -48 to 48 keeps points 2 m inside the edge
// of the 100 m level.
Plan make_plan(const rg::NavigationWorld& nav, int agents) {
    Plan plan;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-48.0f, 48.0f);
    auto point = [&] {
        for (;;)
            if (auto p = nav.sample_position({where(rng), 0.0f, where(rng)}, 1.0f)) return *p;
    };
    for (int i = 0; i < agents; ++i) plan.starts.push_back(point());
    for (int i = 0; i < 4096; ++i) plan.goals.push_back(point());
    return plan;
}

constexpr float retarget_distance = 1.0f;

// Agents driven through the engine's components. The constructor bakes, creates the agents and
// runs one frame, so the first path requests are made before any frame() is timed. It keeps a
// reference to the plan, which must outlive it.
class EngineAgents {
public:
    EngineAgents(const rg::NavBuildInput& input, const Plan& plan) : plan_(plan) {
        nav_ = &engine_.add_system<rg::NavigationWorld>(engine_);
        rg::register_nav_types(engine_.types());
        nav_->bake(input);
        for (const glm::vec3& p : plan.starts) {
            rg::GameObject& o = engine_.world().create("Zombie");
            o.transform().set_position(p);
            agents_.push_back(&o.add<rg::NavMeshAgent>());
        }
        for (rg::NavMeshAgent* a : agents_) a->set_destination(next_goal());
        engine_.run_frame(frame_seconds);
    }
    void frame() {
        // An agent whose path is still pending is left alone, as asking again would use up another
        // goal. One that ended up without a path gets a new goal rather than standing idle for the
        // rest of the run.
        for (rg::NavMeshAgent* a : agents_)
            if (!a->path_pending() && (!a->has_path() || a->remaining_distance() < retarget_distance))
                a->set_destination(next_goal());
        engine_.run_frame(frame_seconds);
    }

private:
    // Wraps round at the end of the list: with 4096 goals, request 4097 gets the first one again.
    glm::vec3 next_goal() { return plan_.goals[goal_++ % plan_.goals.size()]; }
    rg::Engine engine_;
    rg::NavigationWorld* nav_ = nullptr;
    std::vector<rg::NavMeshAgent*> agents_;
    const Plan& plan_;
    std::size_t goal_ = 0;
};

// The baseline: the same plan run on a bare dtCrowd, with the same retarget distance and step. It
// owns the mesh, query and crowd, and refers to the plan, which must outlive it.
class RawCrowd {
public:
    RawCrowd(const std::vector<unsigned char>& tile, const Plan& plan) : plan_(plan) {
        // DT_TILE_FREE_DATA below hands the buffer to the mesh, which frees it with dtFree, so it
        // must come from dtAlloc and cannot be the vector's own memory.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::copy(tile.begin(), tile.end(), data);
        mesh_ = dtAllocNavMesh();
        mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_, 4096);
        crowd_ = dtAllocCrowd();
        // Room for 1024 agents of up to 2 m radius; addAgent returns -1 once the crowd is full, so
        // a benchmark argument above 1024 needs a larger number here.
        crowd_->init(1024, 2.0f, mesh_);
        // The parameters are copied, changed and written back to slot 0, the slot the agents use
        // because the zeroed `p` below leaves their avoidance type at 0.
        dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        crowd_->setObstacleAvoidanceParams(0, &avoidance);
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        // With a radius of 0.4 this looks 4.8 m around for neighbours, and the next line optimises
        // paths over 12 m.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (const glm::vec3& s : plan.starts) indices_.push_back(crowd_->addAgent(&s.x, &p));
        positions_.resize(indices_.size());
        for (int i : indices_) request(i);
        crowd_->update(static_cast<float>(frame_seconds), nullptr);
    }
    ~RawCrowd() {
        // The crowd and the query both point into the mesh, so the mesh goes last.
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }
    void frame() {
        for (int i : indices_) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            // A target counts as valid only once its path is found, so an agent still waiting is
            // not given another goal. The distance ignores height and is compared squared, which
            // saves a root.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist2DSqr(ag->npos, ag->targetPos) < retarget_distance * retarget_distance)
                request(i);
        }
        crowd_->update(static_cast<float>(frame_seconds), nullptr);
        for (std::size_t k = 0; k < indices_.size(); ++k) {
            const float* p = crowd_->getAgent(indices_[k])->npos;
            positions_[k] = {p[0], p[1], p[2]};
        }
        benchmark::DoNotOptimize(positions_.data());
    }

private:
    // Moves the goal onto the nearest polygon, since the crowd needs a polygon reference as well
    // as a point. If none lies within the extents, the goal is used up and the agent keeps its old
    // target.
    void request(int i) {
        const glm::vec3 goal = plan_.goals[goal_++ % plan_.goals.size()];
        const float extents[3] = {10.0f, 20.0f, 10.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        query_->findNearestPoly(&goal.x, extents, &filter_, &ref, nearest);
        if (ref) crowd_->requestMoveTarget(i, ref, nearest);
    }
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<int> indices_;
    std::vector<glm::vec3> positions_;
    const Plan& plan_;
    std::size_t goal_ = 0;
};

void BM_AgentFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const rg::NavBuildInput input = level(50.0f, 30, 11);
    // This engine serves only to pick points on the mesh; the timed agents live in a second engine
    // with its own bake.
    rg::Engine planner;
    rg::NavigationWorld& nav = planner.add_system<rg::NavigationWorld>(planner);
    nav.bake(input);
    const Plan plan = make_plan(nav, count);
    EngineAgents ours(input, plan);
    RawCrowd raw(raw_recast_bake(input), plan);
    auto ours_frame = [&] { ours.frame(); };
    auto raw_frame = [&] { raw.frame(); };
    // This loop gives Google Benchmark its own time for the engine side. The counters come from
    // the batches after it, where both sides take turns for at least 150 frames.
    for (auto _ : state) ours_frame();
    const auto ns = median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 150), ours_frame, raw_frame);
    // Nanoseconds per frame to microseconds per agent: 1,280,000 ns for 128 agents is 10.
    state.counters["us_per_agent"] = ns[0] / 1000.0 / count;
    state.counters["raw_us_per_agent"] = ns[1] / 1000.0 / count;
    state.counters["ratio_vs_raw_crowd"] = ns[0] / ns[1];
}

void BM_BakeMissionLevel(benchmark::State& state) {
    const rg::NavBuildInput input = level(100.0f, 40, 3);
    rg::Engine engine;
    rg::NavigationWorld& nav = engine.add_system<rg::NavigationWorld>(engine);
    // Passing the polygon count on keeps the compiler from dropping the bake as unused work.
    auto ours = [&] { benchmark::DoNotOptimize(nav.bake(input).polygon_count); };
    auto raw = [&] { benchmark::DoNotOptimize(raw_recast_bake(input).size()); };
    for (auto _ : state) ours();
    const auto ns = median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 15), ours, raw);
    state.counters["ms"] = ns[0] / 1e6;
    state.counters["raw_ms"] = ns[1] / 1e6;
    state.counters["ratio_vs_raw_recast"] = ns[0] / ns[1];
}

BENCHMARK(BM_AgentFrame)->Arg(25)->Arg(128)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BakeMissionLevel)->Unit(benchmark::kMillisecond);

}  // namespace
