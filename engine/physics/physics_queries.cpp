// Ray casts, overlaps and sweeps against the Bullet world.

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/character_controller.hpp"

namespace rg {
namespace {

// Rays are cut at this length: Bullet needs a finite end point.
constexpr float longest_ray = 100000.0f;

// One filter for rays, overlaps and sweeps, applied in two stages. wants_actor rejects whole
// actors in the broadphase, and collider() then checks the one collider that was hit. The layer
// mask is only tested in the second stage, because the colliders of one compound may sit on
// objects with different layers.
struct QueryFilter {
    LayerMask mask = all_layers;
    bool include_triggers = false;
    const Collider* ignore = nullptr;
    PhysicsWorld::Impl* impl = nullptr;

    /// Whether the query looks into `o`, which the broadphase found on its way. Hit boxes on
    /// animated bones are brought to their bones now, just before the query reads them.
    bool wants_actor(const btCollisionObject* o) const {
        PhysicsActor* a = actor_of(o);
        if (!a || !a->in_world || a->colliders.empty()) return false;
        if (a->trigger && !include_triggers) return false;
        if (!a->detect) return false;
        // The whole actor is skipped only when `ignore` is its sole collider. In a compound the
        // other colliders must still be found, so there collider() drops the ignored one hit by
        // hit.
        if (ignore && a->colliders.size() == 1 && a->colliders.front() == ignore) return false;
        if (a->follows_bones) impl->follow_bones(*a, false);
        return true;
    }
    // Turns a hit on child `part` into its collider, or null if the query must not see it. A
    // collider waiting to be destroyed counts as absent, even while its shape is still in the
    // Bullet world.
    Collider* collider(const btCollisionObject* o, int part) const {
        const PhysicsActor* a = actor_of(o);
        if (!a) return nullptr;
        Collider* c = a->collider_at(part);
        if (!c || c == ignore || doomed(*c) || !mask_has(mask, c->game_object().layer())) return nullptr;
        return c;
    }
};

// Collects either the nearest hit or, with `all`, each accepted hit. Only the fraction, collider
// and normal are noted here; cast() works out distance and point afterwards.
struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    std::vector<std::pair<float, RaycastHit>> hits;  // fraction, hit (point/normal filled later)
    btVector3 from, to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.wants_actor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const PhysicsActor* a = actor_of(r.m_collisionObject);
        // Only in a compound is this index used as a child number. On a plain mesh it would be a
        // triangle number, so part 0 is taken instead.
        const int part = a && a->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = filter.collider(r.m_collisionObject, part);
        // Returning the unchanged fraction tells Bullet to carry on as if this hit had not
        // happened, so a filtered collider does not hide what lies behind it.
        if (!c) return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.normal = to_glm(n.normalized());
        const float f = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // The closest fraction is left alone here, so the ray is not shortened and hits farther
        // along are still reported.
        if (all) {
            hits.emplace_back(f, hit);
            return m_closestHitFraction;
        }
        if (f <= m_closestHitFraction) {
            m_closestHitFraction = f;
            hits.assign(1, {f, hit});
        }
        return f;
    }
};

// Shared body of raycast and raycast_all. The result is sorted nearest first with at most one
// entry per collider, and is empty for a zero direction or a distance that is not positive.
std::vector<RaycastHit> cast(PhysicsWorld& physics, const glm::vec3& origin, const glm::vec3& direction,
                             float max_distance, LayerMask mask, bool triggers, bool all) {
    physics.flush_changes();
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, which a plain `<= 0` would let through.
    if (!(len > 0.0f) || !(max_distance > 0.0f) || !std::isfinite(len)) return {};
    const float distance = std::min(max_distance, longest_ray);
    const glm::vec3 dir = direction / len;
    RayCollector rc;
    rc.filter = {mask, triggers, nullptr, &physics.impl()};
    rc.all = all;
    rc.from = to_bt(origin);
    rc.to = to_bt(origin + dir * distance);
    physics.impl().world.rayTest(rc.from, rc.to, rc);
    std::vector<RaycastHit> out;
    for (auto& [f, hit] : rc.hits) {
        // The fraction counts along the cut ray, not along max_distance: a hit at 0.25 on a ray of
        // 40 units is 10 units from the origin.
        hit.distance = f * distance;
        hit.point = origin + dir * hit.distance;
        out.push_back(hit);
    }
    // Sorting has to come before the duplicates are dropped, so that the entry kept for each
    // collider is its nearest. Hits on A at 3, B at 5 and A at 7 become A at 3 and B at 5.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider (a compound or a mesh may report several).
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : out)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.wants_actor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance means the shapes are near each other but still apart. Exactly
        // touching, at 0, counts as an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the pair in either order, so the probe has to be recognised before the
        // other side's index is read.
        const bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = first_is_probe ? index1 : index0;
        // One collider can give several contact points, and colliders_hit_by_points shares one
        // list between probes, so the list is searched before adding.
        if (Collider* c = filter.collider(other, index))
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Tests a temporary sphere that is never added to the world. Results are appended to `out`, which
// is not cleared. A radius below 0.001 is raised to that, so radius 0 works as a point test.
void overlap(PhysicsWorld::Impl& impl, const glm::vec3& centre, float radius, const QueryFilter& filter,
             std::vector<Collider*>& out) {
    btSphereShape sphere(std::max(radius, 0.001f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    OverlapCollector oc;
    oc.filter = filter;
    oc.probe = &probe;
    oc.out = &out;
    impl.world.contactTest(&probe, oc);
}

struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    SweepCollector(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    QueryFilter filter;
    Collider* hit_collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.wants_actor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const PhysicsActor* a = actor_of(r.m_hitCollisionObject);
        // Triggers never stop a sweep, whatever include_triggers says in the filter.
        if (!a || (a->trigger)) return m_closestHitFraction;
        const int part = a->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = filter.collider(r.m_hitCollisionObject, part);
        if (!c) return m_closestHitFraction;
        // Bullet's base class expects only hits at least as near as the best so far. Checking
        // first also keeps hit_collider matched to the fraction, point and normal stored by the
        // base.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        hit_collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
};

}  // namespace

RigidBody* RaycastHit::rigidbody() const { return collider ? collider->attached_rigidbody() : nullptr; }

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float max_distance, LayerMask layer_mask, bool include_triggers) {
    std::vector<RaycastHit> hits = cast(*this, origin, direction, max_distance, layer_mask, include_triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                                  float max_distance, LayerMask layer_mask, bool include_triggers) {
    return cast(*this, origin, direction, max_distance, layer_mask, include_triggers, true);
}

// The distance returned is how far the sphere's centre travels, not how far away the contact point
// is. A sphere of radius 0.5 sent straight at a wall 10 units away reports about 9.5, with the
// point on the wall.
std::optional<RaycastHit> PhysicsWorld::sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                    float max_distance, LayerMask layer_mask) {
    flush_changes();
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f) || !(radius > 0.0f) || !std::isfinite(len)) return std::nullopt;
    const float distance = std::min(max_distance, longest_ray);
    const glm::vec3 dir = direction / len;
    btSphereShape sphere(radius);
    const btTransform a(btQuaternion::getIdentity(), to_bt(origin));
    const btTransform b(btQuaternion::getIdentity(), to_bt(origin + dir * distance));
    SweepCollector sc(a.getOrigin(), b.getOrigin());
    sc.filter = {layer_mask, false, nullptr, impl_.get()};
    impl_->world.convexSweepTest(&sphere, a, b, sc);
    if (!sc.hasHit() || !sc.hit_collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = sc.hit_collider;
    hit.distance = sc.m_closestHitFraction * distance;
    hit.point = to_glm(sc.m_hitPointWorld);
    hit.normal = to_glm(sc.m_hitNormalWorld.normalized());
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const glm::vec3& centre, float radius, LayerMask layer_mask,
                                                    bool include_triggers) {
    flush_changes();
    std::vector<Collider*> out;
    // Zero is allowed here, unlike in sphere_cast; negative and NaN radii give an empty list.
    if (!(radius >= 0.0f)) return out;
    overlap(*impl_, centre, radius, QueryFilter{layer_mask, include_triggers, nullptr, impl_.get()}, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::colliders_hit_by_points(std::span<const glm::vec3> points, float radius,
                                                             LayerMask layer_mask) {
    flush_changes();
    std::vector<Collider*> out;
    const QueryFilter filter{layer_mask, false, nullptr, impl_.get()};
    for (const glm::vec3& p : points) overlap(*impl_, p, radius, filter, out);
    return out;
}

// Sweeps an upright capsule and returns its first hit as a fraction of the way from `from` to
// `to`. `self` is ignored so that a moving collider does not hit its own shape. A move shorter
// than 1e-6 reports no hit, even if the capsule already overlaps something.
std::optional<SweepHit> sweep_capsule(PhysicsWorld& physics, float radius, float cylinder_height, const glm::vec3& from,
                                      const glm::vec3& to, LayerMask mask, const Collider* self) {
    physics.flush_changes();
    if (glm::length(to - from) < 1e-6f) return std::nullopt;
    // Bullet's height leaves out the round ends: radius 0.3 with cylinder_height 1.2 stands 1.8
    // tall.
    btCapsuleShape capsule(radius, cylinder_height);
    const btTransform a(btQuaternion::getIdentity(), to_bt(from));
    const btTransform b(btQuaternion::getIdentity(), to_bt(to));
    SweepCollector sc(a.getOrigin(), b.getOrigin());
    sc.filter = {mask, false, self, &physics.impl()};
    physics.impl().world.convexSweepTest(&capsule, a, b, sc);
    if (!sc.hasHit() || !sc.hit_collider) return std::nullopt;
    SweepHit hit;
    hit.fraction = sc.m_closestHitFraction;
    hit.normal = to_glm(sc.m_hitNormalWorld.normalized());
    hit.point = to_glm(sc.m_hitPointWorld);
    hit.collider = sc.hit_collider;
    return hit;
}

}  // namespace rg
