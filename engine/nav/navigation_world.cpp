/*
 * Holds one single-tile Detour mesh with its query and crowd, and walks the listed agents over it
 * each frame. Fresh bakes and cache files both end in adopt_mesh_data, which swaps the mesh in and
 * lets rebuild_crowd join the listed agents anew. Each frame after_update pushes changed settings
 * into the crowd and steps it once; step_agent then copies the result back to each agent, measures
 * the distance left and carries it over jump links. An agent's agent_slot_ is its index in
 * agents_, and its crowd_index_ is -1 while it has no place in the crowd.
 */
#include "engine/nav/navigation_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_bake.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/time/time.hpp"

namespace rg {

namespace {

// Size of the node pool given to the query, which Detour limits to what a 16-bit index can name.
// The crowd plans its paths with a query of its own, so this one serves only the lookups made
// here.
constexpr int query_node_count = 4096;
/// Within this of its destination (metres) an agent with no stopping distance has arrived.
constexpr float arrive_epsilon = 0.05f;

// Points into `v`, so the result must not outlive it; a temporary is fine within the call it is
// passed to.
const float* as_floats(const glm::vec3& v) { return &v.x; }
glm::vec3 to_vec3(const float* f) { return {f[0], f[1], f[2]}; }
// Leaves height out, so a difference in y between an agent and a link start does not count as
// distance.
float distance_2d(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Owns the Detour objects through raw pointers. The query and the crowd point into the mesh, so
// they must never outlive it.
struct NavigationWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Null without a mesh, and also when the crowd could not be made, so a mesh alone does not
    // mean that agents can move.
    dtCrowd* crowd = nullptr;
    // Left as Detour builds it: any polygon with at least one flag set is walkable, and every area
    // costs 1.
    dtQueryFilter filter;
    // Ground polygons only; the polygons that stand for jump links are not counted.
    int polygon_count = 0;

    ~Impl() { free_all(); }
    void free_crowd() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
    }
    // The mesh goes last because the other two refer to it. Detour's free functions accept null,
    // so this may run on an empty or half-filled Impl.
    void free_all() {
        free_crowd();
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        polygon_count = 0;
    }
};

NavigationWorld::NavigationWorld(Engine& engine, int max_agents, float max_agent_radius)
    : engine_(engine), crowd_(within_limits({max_agents, max_agent_radius})), impl_(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    // Agents can outlive the world, so each is cut loose here and will not call back into it. The
    // crowd places need no removal one by one, as Impl frees the whole crowd.
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowd_index_ = -1;
        a->agent_slot_ = -1;
    }
}

bool NavigationWorld::has_mesh() const { return impl_->mesh != nullptr; }
int NavigationWorld::polygon_count() const { return impl_->polygon_count; }

// The agents stay listed: without a mesh rebuild_crowd only resets their crowd state, and they
// join again when the next mesh is adopted.
void NavigationWorld::clear() {
    impl_->free_all();
    rebuild_crowd();
}

void NavigationWorld::scene_unloading() { clear(); }

// Drops the mesh in use as well, so after a failed bake queries find nothing instead of answering
// for old geometry.
NavBakeResult NavigationWorld::bake_failed(const std::string& error) {
    clear();
    engine_.log().warning("Navigation bake failed: " + error);
    NavBakeResult r;
    r.error = error;
    return r;
}

NavBakeResult NavigationWorld::bake(const NavBuildInput& input) {
    nav_detail::BakedMeshData baked = nav_detail::bake_mesh_data(input);
    // Empty data is how the bake reports failure; the reason is then in error.
    if (baked.data.empty()) return bake_failed(baked.error);
    return adopt_mesh_data(std::move(baked.data), false, "bake");
}

std::string NavigationWorld::cache_file_name(const NavBuildInput& input) {
    char name[40];
    // The hash is padded to 16 hex digits, so the name takes 8 + 16 + 4 = 28 characters and its
    // terminator, which fits the 40.
    std::snprintf(name, sizeof name, "navmesh_%016llx.bin", static_cast<unsigned long long>(nav_detail::hash_input(input)));
    return name;
}

// Tries the cache file first and bakes when that fails. The input's hash both names the file and
// is handed to the reader to check against. A file that cannot be used is warned about and, unless
// it is marked to be left alone, overwritten by the new bake.
NavBakeResult NavigationWorld::bake_cached(const NavBuildInput& input, const std::filesystem::path& cache_dir) {
    const std::uint64_t hash = nav_detail::hash_input(input);
    const std::filesystem::path file = cache_dir / cache_file_name(input);
    nav_detail::CacheRead cached = nav_detail::read_cache_file(file, hash);
    if (cached.found && cached.error.empty()) {
        NavBakeResult r = adopt_mesh_data(std::move(cached.data), true, file.string());
        if (r.ok) return r;
        // Detour can still refuse data the reader accepted; passing its reason on lets the warning
        // and the rebake below cover both cases.
        cached.error = r.error;
    }
    // A file that is simply absent is the normal first run and logs nothing.
    if (cached.found)
        engine_.log().warning("Navigation cache " + file.string() + ": " + cached.error +
                              (cached.leave_alone ? "; baking without it and leaving it as it is" : "; rebaking"));

    nav_detail::BakedMeshData baked = nav_detail::bake_mesh_data(input);
    if (baked.data.empty()) return bake_failed(baked.error);
    if (cached.leave_alone) return adopt_mesh_data(std::move(baked.data), false, "bake");
    // Written before adopting, since adopting moves the data away. A failed write costs only the
    // cache: the fresh mesh is still used.
    if (std::string why = nav_detail::write_cache_file(file, hash, baked.data); !why.empty())
        engine_.log().warning("Navigation cache not written: " + why);
    return adopt_mesh_data(std::move(baked.data), false, "bake");
}

// Replaces the mesh with the one in `data`. The old mesh is freed first, so a refusal leaves the
// world without one. Each way out calls rebuild_crowd, because the old crowd is already gone and
// the agents still hold indices into it.
NavBakeResult NavigationWorld::adopt_mesh_data(std::vector<std::uint8_t> data, bool from_cache, const std::string& origin) {
    NavBakeResult r;
    impl_->free_all();
    const int size = static_cast<int>(data.size());
    // Copied into Detour's own allocator because DT_TILE_FREE_DATA makes the mesh release the
    // block with dtFree, which a vector's memory could not go through.
    auto* blob = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    std::memcpy(blob, data.data(), data.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(blob, size, DT_TILE_FREE_DATA))) {
        // A refused tile is not taken over by the mesh.
        dtFree(blob);
        dtFreeNavMesh(mesh);
        r.error = "Detour refused the mesh data from " + origin;
        rebuild_crowd();
        return r;
    }
    impl_->mesh = mesh;
    impl_->query = dtAllocNavMeshQuery();
    impl_->query->init(mesh, query_node_count);
    // The cast picks the public const getTile; the non-const overload is private. A mesh made from
    // one tile's data keeps it in slot 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    // polyCount includes one polygon per jump link: 120 polygons with 3 links are 117 of ground.
    r.polygon_count = tile && tile->header ? tile->header->polyCount - tile->header->offMeshConCount : 0;
    r.link_count = tile && tile->header ? tile->header->offMeshConCount : 0;
    impl_->polygon_count = r.polygon_count;
    r.ok = true;
    r.from_cache = from_cache;
    // Must come after the mesh and the query are both set: agents that rejoin ask for their
    // destinations at once, and that goes through the query.
    rebuild_crowd();
    return r;
}

NavCrowdSettings NavigationWorld::within_limits(NavCrowdSettings crowd) {
    crowd.max_agents = std::clamp(crowd.max_agents, 1, NavCrowdSettings::max_agents_limit);
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(crowd.max_agent_radius > 0.0f) || !std::isfinite(crowd.max_agent_radius))
        crowd.max_agent_radius = NavCrowdSettings::default_max_agent_radius;
    return crowd;
}

void NavigationWorld::set_crowd(const NavCrowdSettings& crowd) {
    const NavCrowdSettings wanted = within_limits(crowd);
    // Compares the limited values, so asking for 0 agents when the crowd already holds 1 changes
    // nothing. The early return matters because a rebuild makes every agent join and plan its path
    // again.
    if (wanted == crowd_) return;
    crowd_ = wanted;
    rebuild_crowd();
}

// Listed agents that found the crowd full, or have no crowd to be in, are not counted.
int NavigationWorld::crowd_agent_count() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowd_index_ >= 0; }));
}

// Makes a new crowd for the current mesh and joins the listed agents to it. The sort has to come
// first, since it reads the crowd_index_ values that the loop then wipes. Without a mesh, or if
// the crowd cannot be made, the agents stay listed with index -1.
void NavigationWorld::rebuild_crowd() {
    // Agents with a place in the old crowd keep one ahead of those waiting for one.
    std::stable_partition(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowd_index_ >= 0; });
    impl_->free_crowd();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        // The sort above moved agents about, so slots are renumbered before any early return;
        // remove_agent finds an agent by its slot.
        a->agent_slot_ = static_cast<int>(i);
        a->crowd_index_ = -1;
        a->link_phase_ = NavMeshAgent::LinkPhase::none;
        a->applied_max_speed_ = -1.0f;
    }
    if (!impl_->mesh) return;
    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd || !impl_->crowd->init(crowd_.max_agents, crowd_.max_agent_radius, impl_->mesh)) {
        engine_.log().error("Navigation: the crowd could not be made; agents stay put");
        impl_->free_crowd();
        return;
    }
    // Set 0 is the one crowd_params picks for every agent. Five directions on two rings plus the
    // centre make 11 samples, and two passes bring that to at most 22 velocities tried per agent
    // and step.
    dtObstacleAvoidanceParams avoidance = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Agents already enabled stand on the new mesh where they are and head on.
    std::vector<NavMeshAgent*> waiting;
    // Emptying the list first lets add_agent append each agent again without growing the vector
    // being walked. The order is kept, so agents that had a place are served first.
    waiting.swap(agents_);
    for (NavMeshAgent* a : waiting) {
        a->agent_slot_ = -1;
        add_agent(*a);
    }
}

namespace {

/// The agent's settings as the crowd takes them: out-of-range values are clamped into range
/// (the crowd's sampling divides by radius and speed).
dtCrowdAgentParams crowd_params(const NavMeshAgent& a, float max_radius, bool avoids) {
    dtCrowdAgentParams p{};
    // The finite test comes first because std::clamp and std::max hand a NaN straight back.
    p.radius = std::clamp(std::isfinite(a.radius) ? a.radius : 0.4f, 0.05f, max_radius);
    p.height = std::max(std::isfinite(a.height) ? a.height : 2.0f, 0.1f);
    p.maxAcceleration = std::max(std::isfinite(a.acceleration) ? a.acceleration : 0.0f, 0.0f);
    // A stopped agent keeps its place and its target in the crowd but has a top speed of 0, so it
    // can go on later without a new request.
    p.maxSpeed = a.is_stopped() || !std::isfinite(a.speed) ? 0.0f : std::max(a.speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.4 m looks 4.8 m around for neighbours and
    // walls, and 12 m ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoids) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

/// Whether the crowd samples an avoidance velocity for the agent this step. A stopped agent
/// steers nowhere, and one moved by set_velocity this step goes where it is told (step_agent
/// moves it from where it stood): the sampled velocity would only be thrown away. The
/// sampling is a third of the crowd's step.
bool avoids(const NavMeshAgent& a, bool overridden) { return !a.is_stopped() && !overridden; }

}  // namespace

void NavigationWorld::add_agent(NavMeshAgent& agent) {
    // Listed even when there is no crowd yet or it is full, so that the next rebuild_crowd picks
    // the agent up. An agent that already has a slot is not listed twice.
    if (agent.agent_slot_ < 0) {
        agent.agent_slot_ = static_cast<int>(agents_.size());
        agents_.push_back(&agent);
    }
    agent.has_path_ = false;
    agent.path_pending_ = false;
    // Checked against the crowd it joins: a scene's agents wake before the scene's crowd is made.
    if (!impl_->crowd) return;
    if (agent.radius > crowd_.max_agent_radius && !agent.warned_radius_) {
        agent.warned_radius_ = true;
        engine_.log().warning("NavMeshAgent on '" + agent.game_object().name() + "': radius " +
                              std::to_string(agent.radius) + " is above the crowd's largest (" +
                              std::to_string(crowd_.max_agent_radius) + "); using that");
    }
    // The crowd works with the point on the ground, which lies base_offset below the object: at y
    // = 1 with an offset of 1 the agent joins at y = 0.
    const glm::vec3 at = agent.transform().position() - glm::vec3(0.0f, agent.base_offset, 0.0f);
    const bool avoiding = avoids(agent, agent.velocity_override_.has_value());
    const dtCrowdAgentParams params = crowd_params(agent, crowd_.max_agent_radius, avoiding);
    // A negative index means no free place. With no mesh near the point Detour still gives an
    // index, but in the INVALID state, which request_destination turns down.
    const int index = impl_->crowd->addAgent(as_floats(at), &params);
    if (index < 0) {
        // Once while it stays out (this scene): it is tried again on every re-enable and rebake.
        if (agent.full_crowd_warned_in_ != scene_serial_) {
            agent.full_crowd_warned_in_ = scene_serial_;
            engine_.log().warning("NavMeshAgent on '" + agent.game_object().name() + "': the crowd is full (" +
                                  std::to_string(crowd_.max_agents) + " agents); it stays put");
        }
        return;
    }
    // Cleared on joining, so being shut out again later in the same scene warns again.
    agent.full_crowd_warned_in_ = 0;
    agent.crowd_index_ = index;
    agent.applied_max_speed_ = params.maxSpeed;
    agent.applied_avoidance_ = avoiding;
    // These keep the raw fields, not the clamped values, because after_update compares them with
    // the raw fields to notice a change.
    agent.applied_acceleration_ = agent.acceleration;
    agent.applied_radius_ = agent.radius;
    agent.applied_height_ = agent.height;
    agent.next_position_ = to_vec3(impl_->crowd->getAgent(index)->npos);
    // The destination outlives a removal or a rebuild, so an agent that was on its way sets off
    // again by itself.
    if (agent.has_destination_) request_destination(agent, agent.destination_);
}

// Takes the agent out of the crowd and the list but leaves its destination set, so that add_agent
// can resume it.
void NavigationWorld::remove_agent(NavMeshAgent& agent) {
    if (agent.crowd_index_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowd_index_);
    agent.crowd_index_ = -1;
    agent.has_path_ = false;
    agent.path_pending_ = false;
    agent.link_phase_ = NavMeshAgent::LinkPhase::none;
    const int slot = agent.agent_slot_;
    if (slot >= 0 && slot < static_cast<int>(agents_.size()) && agents_[static_cast<std::size_t>(slot)] == &agent) {
        // The last agent fills the gap, so removing B from A B C D leaves A D C and no search is
        // needed. If the agent is itself the last one it is written over itself, and its slot
        // becomes -1 below.
        agents_[static_cast<std::size_t>(slot)] = agents_.back();
        agents_[static_cast<std::size_t>(slot)]->agent_slot_ = slot;
        agents_.pop_back();
    }
    agent.agent_slot_ = -1;
}

// Moves the destination to the nearest point on the mesh and asks the crowd for a path there. Each
// refusal comes before the first write, so a false return leaves the previous destination and path
// in force.
bool NavigationWorld::request_destination(NavMeshAgent& agent, glm::vec3 destination) {
    if (!impl_->crowd || agent.crowd_index_ < 0 || !finite(destination)) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowd_index_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest = destination;
    impl_->query->findNearestPoly(as_floats(destination), as_floats(destination_extents_), &impl_->filter, &ref, &nearest.x);
    // Detour reports success even when nothing lies within the box; only a zero reference tells.
    if (!ref) return false;
    agent.destination_ = nearest;
    agent.destination_poly_ = ref;
    agent.has_destination_ = true;
    agent.has_path_ = true;
    agent.path_pending_ = true;
    agent.path_partial_ = false;
    // A crossing finishes first and heads for the new destination from the link's end.
    if (agent.link_phase_ == NavMeshAgent::LinkPhase::crossing) return true;
    agent.link_phase_ = NavMeshAgent::LinkPhase::none;
    impl_->crowd->requestMoveTarget(agent.crowd_index_, ref, &nearest.x);
    return true;
}

// An agent in the middle of a crossing still finishes it, as it is off the mesh until then; with
// has_destination_ false it then stops at the link's end.
void NavigationWorld::clear_destination(NavMeshAgent& agent) {
    agent.has_destination_ = false;
    agent.has_path_ = false;
    agent.path_pending_ = false;
    agent.remaining_distance_ = 0.0f;
    if (agent.link_phase_ != NavMeshAgent::LinkPhase::crossing) agent.link_phase_ = NavMeshAgent::LinkPhase::none;
    if (impl_->crowd && agent.crowd_index_ >= 0) impl_->crowd->resetMoveTarget(agent.crowd_index_);
}

// Teleports the agent within its crowd slot, dropping velocity, corridor and any link in progress.
// If no mesh is near `position` it returns false with nothing changed.
bool NavigationWorld::place_agent(NavMeshAgent& agent, glm::vec3 position, bool keep_destination) {
    if (!impl_->crowd || agent.crowd_index_ < 0 || !finite(position)) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest = position;
    // Searches the same box the crowd uses for a joining agent: with a largest radius of 2 m, 4 m
    // to each side and 3 m up and down.
    impl_->query->findNearestPoly(as_floats(position), impl_->crowd->getQueryExtents(), &impl_->filter, &ref, &nearest.x);
    if (!ref) return false;
    // What dtCrowd::addAgent does for a fresh agent, kept in the same slot.
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowd_index_);
    ag->corridor.reset(ref, &nearest.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, &nearest.x);
    ag->desiredSpeed = 0.0f;
    // Also brings back an agent that joined away from the mesh and has been INVALID since.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    impl_->crowd->resetMoveTarget(agent.crowd_index_);
    agent.next_position_ = nearest;
    agent.velocity_ = glm::vec3(0.0f);
    agent.link_phase_ = NavMeshAgent::LinkPhase::none;
    // Comes last because resetMoveTarget would wipe the new request, and because
    // request_destination refuses an INVALID agent and, during a crossing, only records the goal
    // without asking the crowd.
    if (keep_destination && agent.has_destination_) request_destination(agent, agent.destination_);
    else agent.has_path_ = false;
    return true;
}

bool NavigationWorld::move_agent_along_surface(NavMeshAgent& agent, glm::vec3 position) {
    if (!impl_->crowd || agent.crowd_index_ < 0 || !finite(position)) return false;
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowd_index_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    // Slides along the surface and stops at its edges, so the agent may end short of `position`.
    // The corridor moves along, which keeps the path to the target usable.
    ag->corridor.movePosition(as_floats(position), impl_->query, &impl_->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    agent.next_position_ = to_vec3(ag->npos);
    return true;
}

// Ends a link from either side: step_agent calls it when a crossing is done, and for a waiting
// agent it is the call that ends the wait. In other phases it does nothing.
void NavigationWorld::complete_link(NavMeshAgent& agent) {
    if (agent.link_phase_ != NavMeshAgent::LinkPhase::waiting && agent.link_phase_ != NavMeshAgent::LinkPhase::crossing)
        return;
    // Cleared before the request below, which would otherwise take the agent as still crossing and
    // never ask the crowd for a path.
    agent.link_phase_ = NavMeshAgent::LinkPhase::none;
    // A link end with no mesh near it leaves the agent where it was, heading on from there.
    if (!place_agent(agent, agent.link_.end, true) && agent.has_destination_) request_destination(agent, agent.destination_);
    agent.write_transform(0.0f);
}

std::optional<glm::vec3> NavigationWorld::sample_position(glm::vec3 point, float max_distance) const {
    // The negated comparison refuses a NaN distance as well as a negative one.
    if (!impl_->query || !(max_distance >= 0.0f) || !std::isfinite(max_distance) || !finite(point)) return std::nullopt;
    const glm::vec3 extents(max_distance);
    dtPolyRef ref = 0;
    glm::vec3 nearest = point;
    impl_->query->findNearestPoly(as_floats(point), as_floats(extents), &impl_->filter, &ref, &nearest.x);
    // The search covers a box, whose corners lie farther out than max_distance: with a distance of
    // 1, a point 0.9 away in both x and z is in the box but 1.27 m off, and is refused.
    if (!ref || glm::length(nearest - point) > max_distance) return std::nullopt;
    return nearest;
}

// Walks the mesh surface from the point nearest to `from`, within 1 m on each axis, towards `to`.
// Nullopt means the ray could not be cast, which is not the same as a result with hit false.
std::optional<NavRaycastHit> NavigationWorld::raycast(glm::vec3 from, glm::vec3 to) const {
    if (!impl_->query || !finite(from) || !finite(to)) return std::nullopt;
    const glm::vec3 extents(1.0f, 1.0f, 1.0f);
    dtPolyRef start_ref = 0;
    glm::vec3 start = from;
    impl_->query->findNearestPoly(as_floats(from), as_floats(extents), &impl_->filter, &start_ref, &start.x);
    if (!start_ref) return std::nullopt;
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    dtPolyRef path[256];
    int path_count = 0;
    if (dtStatusFailed(impl_->query->raycast(start_ref, &start.x, as_floats(to), &impl_->filter, &t, &normal.x, path,
                                             &path_count, 256)))
        return std::nullopt;
    NavRaycastHit hit;
    // Detour sets t to the largest float when the ray gets to its end unblocked, so anything above
    // 1 is no hit.
    hit.hit = t <= 1.0f;
    hit.fraction = hit.hit ? t : 1.0f;
    // Measured from the snapped start, not from `from`: with start at x = 0, `to` at x = 10 and t
    // = 0.4 the ray stops at x = 4.
    glm::vec3 stop = start + (to - start) * hit.fraction;
    // Put the stop point on the last polygon's surface.
    if (path_count > 0) {
        float h = stop.y;
        if (dtStatusSucceed(impl_->query->getPolyHeight(path[path_count - 1], &stop.x, &h))) stop.y = h;
    }
    hit.position = stop;
    hit.normal = hit.hit ? normal : glm::vec3(0.0f);
    return hit;
}

// Runs the crowd for one frame: changed settings go in first so that this step uses them, then the
// crowd moves everyone, then the results are read back. While time stands still nothing is done,
// and a pending velocity override waits for the next running frame.
void NavigationWorld::after_update() {
    if (!impl_->crowd || agents_.empty()) return;
    const float dt = engine_.time().delta_time();
    if (dt <= 0.0f) return;
    dtCrowd& crowd = *impl_->crowd;
    for (NavMeshAgent* a : agents_) {
        if (a->crowd_index_ < 0) continue;
        const float max_speed = a->stopped_ ? 0.0f : a->speed;
        const bool avoiding = avoids(*a, a->velocity_override_.has_value());
        // Compared field by field so that unchanged agents skip the update. A frame with a
        // velocity override turns avoidance off here, and the next frame without one turns it on
        // again.
        if (max_speed != a->applied_max_speed_ || a->acceleration != a->applied_acceleration_ ||
            a->radius != a->applied_radius_ || a->height != a->applied_height_ || avoiding != a->applied_avoidance_) {
            const dtCrowdAgentParams params = crowd_params(*a, crowd_.max_agent_radius, avoiding);
            crowd.updateAgentParameters(a->crowd_index_, &params);
            a->applied_avoidance_ = avoiding;
            a->applied_max_speed_ = max_speed;
            a->applied_acceleration_ = a->acceleration;
            a->applied_radius_ = a->radius;
            a->applied_height_ = a->height;
        }
    }
    crowd.update(dt, nullptr);
    // Stepping may complete a link, which never adds or removes agents, so the list holds.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->crowd_index_ >= 0) step_agent(*agents_[i], dt);
}

// Brings one agent up to date after the crowd's step. A path over a jump link takes the phase from
// none to approaching, then to crossing or waiting, and complete_link sets it back to none.
// Crossing is moved here by hand; in the other phases the crowd's position is taken over.
void NavigationWorld::step_agent(NavMeshAgent& agent, float dt) {
    using Phase = NavMeshAgent::LinkPhase;
    dtCrowd& crowd = *impl_->crowd;
    const int index = agent.crowd_index_;

    if (agent.link_phase_ == Phase::crossing) {
        const glm::vec3 span = agent.link_.end - agent.link_from_;
        const float length = glm::length(span);
        // Progress is the share of the link covered: at speed 2 on a 4 m link a 0.1 s frame adds
        // 0.05, so crossing takes 20 frames. A link of almost no length finishes at once instead
        // of dividing by zero.
        agent.link_progress_ += length > 1e-4f ? agent.speed * dt / length : 1.0f;
        agent.next_position_ = agent.link_from_ + span * std::min(agent.link_progress_, 1.0f);
        agent.velocity_ = length > 1e-4f ? span * (agent.speed / length) : glm::vec3(0.0f);
        agent.desired_velocity_ = agent.velocity_;
        agent.remaining_distance_ =
            length * std::max(0.0f, 1.0f - agent.link_progress_) + glm::length(agent.destination_ - agent.link_.end);
        if (agent.link_progress_ >= 1.0f) {
            complete_link(agent);
            // complete_link has already placed the agent and written its transform.
            return;
        }
        agent.write_transform(dt);
        return;
    }

    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    if (agent.velocity_override_) {
        if (ag->state == DT_CROWDAGENT_STATE_WALKING && finite(*agent.velocity_override_)) {
            const glm::vec3 v = *agent.velocity_override_;
            // next_position_ still holds last frame's position here, so the override replaces the
            // crowd's movement for this frame instead of adding to it.
            const glm::vec3 target = agent.next_position_ + v * dt;
            ag->corridor.movePosition(as_floats(target), impl_->query, &impl_->filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
            // Both velocities are set so that the crowd's next step accelerates from this speed
            // and not from the one it had computed.
            dtVcopy(ag->vel, as_floats(v));
            dtVcopy(ag->nvel, as_floats(v));
        }
        // An override lasts one step, and is used up even when it could not be applied.
        agent.velocity_override_.reset();
    }
    agent.next_position_ = to_vec3(ag->npos);
    agent.velocity_ = to_vec3(ag->vel);
    agent.desired_velocity_ = to_vec3(ag->dvel);

    if (agent.link_phase_ == Phase::waiting || !agent.has_path_) {
        agent.write_transform(dt);
        return;
    }
    const unsigned char target_state = ag->targetState;
    agent.path_pending_ = target_state == DT_CROWDAGENT_TARGET_REQUESTING ||
                          target_state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                          target_state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (target_state == DT_CROWDAGENT_TARGET_FAILED) {
        agent.has_path_ = false;
        agent.path_pending_ = false;
    }
    // Until the path is ready there are no dependable corners to measure, so only the position is
    // passed on.
    if (target_state != DT_CROWDAGENT_TARGET_VALID || ag->state != DT_CROWDAGENT_STATE_WALKING) {
        agent.write_transform(dt);
        return;
    }
    // While approaching a link the crowd's target is the link's start, and its partial flag would
    // speak of that leg, not of the whole path.
    if (agent.link_phase_ == Phase::none) agent.path_partial_ = ag->partial;

    // Distance along the corners, then straight on to the crowd's target.
    const glm::vec3 here = agent.next_position_;
    // The crowd keeps only the next few corners, so on a long path this is an estimate: corners 3
    // m and then 4 m on, with the target 5 m past the last, give 12 m.
    float along = 0.0f;
    glm::vec3 previous = here;
    for (int c = 0; c < ag->ncorners; ++c) {
        const glm::vec3 corner = to_vec3(&ag->cornerVerts[c * 3]);
        along += glm::length(corner - previous);
        previous = corner;
    }
    // No corners means the agent is already on its target; counting that as the path's end with a
    // distance of 0 lets the arrival test below succeed.
    const unsigned char last_flags = ag->ncorners > 0 ? ag->cornerFlags[ag->ncorners - 1] : static_cast<unsigned char>(DT_STRAIGHTPATH_END);
    if (!(last_flags & (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION)))
        along += glm::length(to_vec3(ag->targetPos) - previous);

    if (agent.link_phase_ == Phase::none && (last_flags & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
        // The path reaches a jump link: head for its start, and cross it here rather than
        // in the crowd, so the pace and the hand-over to the game are ours.
        const dtPolyRef link_ref = ag->cornerPolys[ag->ncorners - 1];
        const dtPolyRef* path = ag->corridor.getPath();
        const int count = ag->corridor.getPathCount();
        // A two-way link can be entered from either end, and Detour tells start from end by the
        // polygon walked from. The search begins at 1 because the first polygon has none before
        // it; if none is found the link is not taken up this frame.
        dtPolyRef before = 0;
        for (int p = 1; p < count; ++p)
            if (path[p] == link_ref) before = path[p - 1];
        const dtOffMeshConnection* con = impl_->mesh->getOffMeshConnectionByRef(link_ref);
        glm::vec3 start(0.0f), end(0.0f);
        if (con && before && dtStatusSucceed(impl_->mesh->getOffMeshConnectionPolyEndPoints(before, link_ref, &start.x, &end.x))) {
            agent.link_.id = con->userId;
            agent.link_.start = start;
            agent.link_.end = end;
            agent.link_.bidirectional = (con->flags & DT_OFFMESH_CON_BIDIR) != 0;
            agent.link_.radius = con->rad;
            agent.link_poly_ = link_ref;
            // The crowd needs a target on the polygon it is given, and the link's start may lie
            // slightly off it.
            glm::vec3 on_mesh = start;
            impl_->query->closestPointOnPoly(before, &start.x, &on_mesh.x, nullptr);
            agent.link_phase_ = Phase::approaching;
            // Replaces the crowd's target only; destination_ keeps the real goal, which is asked
            // for again once the link is done.
            crowd.requestMoveTarget(index, before, &on_mesh.x);
        }
    }

    if (agent.link_phase_ == Phase::approaching) {
        agent.remaining_distance_ = distance_2d(here, agent.link_.start) + glm::length(agent.link_.end - agent.link_.start) +
                                    glm::length(agent.destination_ - agent.link_.end);
        // Link starts lie on the mesh's edge, and avoidance keeps the agent about a radius
        // off it: within a radius (or at rest within Detour's own trigger range) is there.
        const float to_start = distance_2d(here, agent.link_.start);
        const bool at_rest = std::hypot(ag->vel[0], ag->vel[2]) < 0.05f;
        // With a radius of 0.4 m the agent is there within 0.4 m, or within 0.9 m if it has come
        // to rest.
        if (to_start <= agent.radius || (at_rest && to_start <= agent.radius * 2.25f)) {
            crowd.resetMoveTarget(index);
            if (agent.auto_traverse_off_mesh_link) {
                agent.link_phase_ = Phase::crossing;
                // The crossing starts where the agent stands, not at the link's start, so it does
                // not jump sideways.
                agent.link_from_ = here;
                agent.link_progress_ = 0.0f;
            } else {
                agent.link_phase_ = Phase::waiting;
            }
        }
        agent.write_transform(dt);
        return;
    }

    agent.remaining_distance_ = along;
    // Avoidance keeps an agent a radius away from the mesh's edges, so a goal on an edge (a
    // projected or partial destination) is reached when the agent comes to rest near it.
    const bool at_rest_near = along <= agent.radius * 2.0f && std::hypot(ag->vel[0], ag->vel[2]) < 0.05f;
    // The END flag is required because the known corners may stop short of the goal. With a
    // stopping distance of 0 the agent arrives within 0.05 m, or when it rests within two radii.
    if ((last_flags & DT_STRAIGHTPATH_END) && (along <= std::max(agent.stopping_distance, arrive_epsilon) || at_rest_near)) {
        crowd.resetMoveTarget(index);
        // Only the path ends. The destination stays set, so an agent pushed into a rebuilt crowd
        // heads for it again.
        agent.has_path_ = false;
    }
    agent.write_transform(dt);
}

// Nullopt also when the engine has no NavigationWorld, so callers need not check for one.
std::optional<glm::vec3> nav_sample_position(const Engine& engine, glm::vec3 point, float max_distance) {
    const NavigationWorld* nav = engine.system<NavigationWorld>();
    return nav ? nav->sample_position(point, max_distance) : std::nullopt;
}

std::optional<NavRaycastHit> nav_raycast(const Engine& engine, glm::vec3 from, glm::vec3 to) {
    const NavigationWorld* nav = engine.system<NavigationWorld>();
    return nav ? nav->raycast(from, to) : std::nullopt;
}

}  // namespace rg
