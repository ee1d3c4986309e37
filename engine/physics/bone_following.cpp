// Hit boxes on animated bones. A kinematic body built from colliders on its skeleton (a zombie)
// leaves its parts where they were last read, and brings them to where the bones are now only
// when something is about to read them:
//  - a ray cast, overlap or sweep whose broadphase search reaches the body (physics_queries.cpp);
//  - a pair of the physics step (never with another kinematic body: those pairs are filtered
//    out), just before Bullet computes its contacts;
//  - the sweep of a fast body (CCD) passing the body, before Bullet sweeps it.
// A crowd of zombies that nothing shoots at, standing on no collider, costs nothing here. While
// the parts are stale the broadphase sees the body's envelope (FollowingCompound), a sphere
// that holds every pose.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/geometric.hpp>

#include "engine/object/game_object.hpp"
#include "engine/physics/bullet_world.hpp"

namespace rg {
namespace {

// The envelope's spare room beyond the skeleton's reach: a share of it for bones that also
// move along (a pelvis that dips), and metres for the body's own motion between a step and a
// query.
constexpr float spare_share = 0.1f;
constexpr float spare_metres = 0.1f;

float largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

/// How far any point of the part can get from the body's origin, however the transforms
/// between them turn: the links from the collider's object up to the body, the shape's scaled
/// centre offset and its bounding radius (metres).
float pose_free_reach(const Collider& c, const Transform& body, float part_radius) {
    const Transform& t = c.transform();
    float reach = part_radius + largest(t.lossy_scale()) * glm::length(c.center());
    for (const Transform* link = &t; link && link != &body; link = link->parent()) {
        const Transform* up = link->parent();
        reach += glm::length(link->local_position()) * (up ? largest(up->lossy_scale()) : 1.0f);
    }
    return reach;
}

void follow_then_collide(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    PhysicsWorld::Impl& impl = *static_cast<FollowingDispatcher&>(dispatcher).impl;
    for (const btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1})
        if (PhysicsActor* a = actor_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            a && a->follows_bones)
            impl.follow_bones(*a, true);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct FollowOnTheWay : btBroadphaseAabbCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (PhysicsActor* a = actor_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            a && a->follows_bones)
            impl->follow_bones(*a, true);
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::install_bone_following() { dispatcher.setNearCallback(&follow_then_collide); }

void PhysicsWorld::Impl::start_following(PhysicsActor& a) {
    auto& compound = static_cast<FollowingCompound&>(*a.shape);
    const Transform& body = a.body->transform();
    if (!a.follows_bones) ++followers;
    a.follows_bones = true;
    a.followed_in_step = 0;
    a.part_radius.clear();
    float reach = 0.0f;
    for (std::size_t i = 0; i < a.colliders.size(); ++i) {
        btVector3 centre;
        btScalar radius = 0;
        compound.getChildShape(static_cast<int>(i))->getBoundingSphere(centre, radius);
        const float r = radius + centre.length();
        a.part_radius.push_back(r);
        reach = std::max(reach, pose_free_reach(*a.colliders[i], body, r));
    }
    compound.reach = reach * (1.0f + spare_share) + spare_metres;
}

void PhysicsWorld::Impl::follow_bones(PhysicsActor& a, bool in_step) {
    if (in_step && a.followed_in_step == steps) return;
    a.followed_in_step = in_step ? steps : 0;
    btRigidBody* rb = a.rigid();
    if (!rb || !a.body) return;
    const Transform& bt = a.body->transform();
    const glm::vec3 body_pos = bt.position();
    const glm::quat body_rot = bt.rotation();
    // In a step the body was placed from its transform before it; a query between steps sees
    // the body where its transform is now, as it sees the parts.
    if (!in_step) rb->setWorldTransform(to_bt(body_pos, body_rot));
    auto& compound = static_cast<FollowingCompound&>(*a.shape);
    const glm::quat body_inv = glm::inverse(body_rot);
    float extent = 0.0f;
    for (std::size_t i = 0; i < a.colliders.size(); ++i) {
        const Collider& c = *a.colliders[i];
        const Transform& ct = c.transform();
        const glm::vec3 local_pos = body_inv * (ct.transform_point(c.center()) - body_pos);
        const glm::quat local_rot = body_inv * ct.rotation();
        extent = std::max(extent, glm::length(local_pos) + a.part_radius[i]);
        const int child = static_cast<int>(i);
        const btTransform& now = compound.getChildTransform(child);
        if (!differs(to_glm(now.getOrigin()), local_pos) && !differs(to_glm(now.getRotation()), local_rot)) continue;
        compound.updateChildTransform(child, to_bt(local_pos, local_rot), false);
    }
    // A bone moved out further than the skeleton reached when it was built: widen the
    // envelope (the broadphase takes it at the next step).
    if (extent > compound.reach) compound.reach = extent * (1.0f + spare_share) + spare_metres;
}

void SweptDynamicsWorld::createPredictiveContacts(btScalar time_step) {
    // The bounds are the last step's: kinematic bodies have moved since.
    follow_bones_on_sweeps(time_step, true);
    btDiscreteDynamicsWorld::createPredictiveContacts(time_step);
}

void SweptDynamicsWorld::integrateTransforms(btScalar time_step) {
    // After the solver: velocities, so the sweeps, may differ from the predictive ones.
    follow_bones_on_sweeps(time_step, false);
    btDiscreteDynamicsWorld::integrateTransforms(time_step);
}

// The bodies Bullet will sweep, by its own rule: awake, moved by the solver, and moving further
// in the step than their motion threshold.
void SweptDynamicsWorld::follow_bones_on_sweeps(btScalar time_step, bool refresh_bounds) {
    if (!impl || impl->followers == 0 || !getDispatchInfo().m_useContinuous) return;
    FollowOnTheWay on_the_way;
    on_the_way.impl = impl;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold == 0 || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        btTransform predicted;
        body->predictIntegratedTransform(time_step, predicted);
        if ((predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2() <= threshold) continue;
        if (refresh_bounds) {
            updateAabbs();
            refresh_bounds = false;
        }
        btVector3 lo, hi, end_lo, end_hi;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
        body->getCollisionShape()->getAabb(predicted, end_lo, end_hi);
        lo.setMin(end_lo);
        hi.setMax(end_hi);
        const btScalar r = body->getCcdSweptSphereRadius();
        lo -= btVector3(r, r, r);
        hi += btVector3(r, r, r);
        getBroadphase()->aabbTest(lo, hi, on_the_way);
    }
}

}  // namespace rg
