#pragma once
// Engine internal: the Bullet objects behind PhysicsWorld. Only engine/physics sources include
// this; public headers stay free of Bullet types.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/ref.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace rg {

class Engine;
class Log;

inline btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform to_bt(const glm::vec3& p, const glm::quat& q) { return btTransform(to_bt(q), to_bt(p)); }

/// Whether a placement moved by more than float noise (positions in metres).
inline bool differs(const glm::vec3& a, const glm::vec3& b) {
    return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(1e-5f)));
}
inline bool differs(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-6f; }

/// True once the component or any object above it is destroyed or about to be.
bool doomed(const Component& c);

/// One simulated Bullet object: a rigid body with the compound of its colliders, or a single
/// static or trigger collider.
struct PhysicsActor {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;  // the object's shape (a compound or a single one)
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::vector<btVector3>> mesh_vertices;
    std::vector<std::vector<int>> mesh_indices;
    std::vector<Collider*> colliders;  // by compound child index; one entry otherwise
    bool compound = false;
    RigidBody* body = nullptr;  // the body this actor simulates, if any
    bool trigger = false;
    bool moves = false;          // a body or a character controller: can touch static things
    bool kinematic_body = false;  // a kinematic RigidBody's colliders: no contacts with another such
    // Kinematic compounds: the parts follow their bones only when something reads them (see
    // bone_following.cpp); `part_radius` is each part's bounding radius, metres, and
    // `followed_in_step` the step they were last brought up to date for (0: outside a step).
    bool follows_bones = false;
    std::vector<float> part_radius;
    std::uint64_t followed_in_step = 0;
    bool detect = true;
    bool in_world = false;
    int layer = 0;
    glm::vec3 center_offset{0.0f};  // single colliders: scaled center in the object frame
    glm::vec3 velocity_before_step{0.0f};  // bodies: for the impact speed of contacts
    glm::vec3 written_position{0.0f};
    glm::quat written_rotation{1.0f, 0.0f, 0.0f, 0.0f};

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    /// The collider of a contact or hit part (compound child index), or nullptr. A compound
    /// index out of range (Bullet leaves -1 on points it made without knowing the child) is
    /// nullptr, not a guess: callers that must name a collider use collider_near.
    Collider* collider_at(int index) const {
        if (colliders.empty()) return nullptr;
        if (!compound) return colliders.front();
        if (index < 0 || static_cast<std::size_t>(index) >= colliders.size()) return nullptr;
        return colliders[static_cast<std::size_t>(index)];
    }
    /// The collider whose bounds lie nearest `local_point` (in the object's frame, metres):
    /// for contact points that carry no child index. nullptr without colliders.
    Collider* collider_near(const btVector3& local_point) const;
    GameObject& layer_object() const;
};

inline PhysicsActor* actor_of(const btCollisionObject* o) {
    return o ? static_cast<PhysicsActor*>(o->getUserPointer()) : nullptr;
}

/// Builds the Bullet shape of a collider, scaled, without its center offset. Mesh data goes
/// into `holder`. Returns nullptr (after one log line) for shapes that cannot be built.
std::unique_ptr<btCollisionShape> make_bullet_shape(const ShapeDesc& desc, const glm::vec3& scale,
                                                    PhysicsActor& holder, Log& log, std::string_view object_name);

/// A touching pair for lookups: the two colliders, lower address first. Lookups only: no
/// order that reaches the game may follow it (see send_contacts).
using ContactPairKey = std::pair<const Collider*, const Collider*>;
inline ContactPairKey pair_key(const Collider* a, const Collider* b) { return a < b ? ContactPairKey{a, b} : ContactPairKey{b, a}; }

/// Two colliders touching in a step, `first` being body 0 of the manifold that found them.
struct ContactTouch {
    Ref<Collider> first, second;
    bool trigger = false;
    std::vector<ContactPoint> points;  // seen from `first`
    glm::vec3 first_velocity{0.0f}, second_velocity{0.0f};
};

/// The shape of a kinematic body whose parts follow animated bones lazily. What the broadphase
/// sees is not the parts' box but a sphere of `reach` metres around the body's origin, large
/// enough for any pose of the skeleton, so pairs and query candidates are found while the
/// parts are still where they were last read.
struct FollowingCompound : btCompoundShape {
    using btCompoundShape::btCompoundShape;
    btScalar reach = 0;
    void getAabb(const btTransform& t, btVector3& aabb_min, btVector3& aabb_max) const override {
        const btVector3 r(reach, reach, reach);
        aabb_min = t.getOrigin() - r;
        aabb_max = t.getOrigin() + r;
    }
};

/// The dispatcher, with the way back to the world for the near callback that brings parts up
/// to date before a pair's contacts are computed.
struct FollowingDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld::Impl* impl = nullptr;
};

/// The dynamics world, able to tell the contacts it made itself for swept (CCD) bodies: those
/// "predictive" manifolds hold one point per sweep hit and no compound child index. Before its
/// sweeps (the predictive contacts, then the motion clamping) it brings up to date the parts of
/// kinematic bodies on the way of every swept body.
struct SweptDynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    PhysicsWorld::Impl* impl = nullptr;
    bool is_predictive(const btPersistentManifold* m) const {
        return m_predictiveManifolds.findLinearSearch(const_cast<btPersistentManifold*>(m)) <
               m_predictiveManifolds.size();
    }

protected:
    void createPredictiveContacts(btScalar time_step) override;
    void integrateTransforms(btScalar time_step) override;

private:
    void follow_bones_on_sweeps(btScalar time_step, bool refresh_bounds);
};

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e, const CollisionMatrix& m);
    ~Impl();

    struct LayerFilter : btOverlapFilterCallback {
        const CollisionMatrix* matrix = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    Engine& engine;
    btDefaultCollisionConfiguration config;
    FollowingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweptDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    std::vector<std::unique_ptr<PhysicsActor>> actors;
    std::vector<Collider*> dirty_colliders;
    std::vector<RigidBody*> dirty_bodies;
    bool topology_dirty = false;
    std::uint64_t steps = 0;     // fixed steps begun, counting from 1
    std::size_t followers = 0;   // actors whose parts follow bones

    // --- structure (physics_world.cpp) ---
    void flush();
    void detach(Collider& c);
    void destroy_actor(PhysicsActor* a);
    void build_single(Collider& c);
    void build_body(RigidBody& b);
    void add_to_world(PhysicsActor& a);
    void apply_body_settings(PhysicsActor& a);
    void sync_before_step();
    void sync_after_step();
    RigidBody* resolve_owner(const Collider& c) const;
    void mark_body(RigidBody& b);
    void mark_collider(Collider& c);

    // --- parts that follow animated bones (bone_following.cpp) ---
    /// Sets the near callback that brings parts up to date before a pair's narrowphase.
    void install_bone_following();
    /// Makes `a` (just built as a kinematic compound) follow its bones lazily: its parts'
    /// bounding radii and the reach of its envelope.
    void start_following(PhysicsActor& a);
    /// Brings the parts of `a` to where their bones are now, the body to its transform. In a
    /// step (`in_step`) once per step; outside one every time (bones may have moved since).
    void follow_bones(PhysicsActor& a, bool in_step);

    // --- contacts (physics_contacts.cpp) ---
    std::map<ContactPairKey, ContactTouch> touching;
    /// The pairs of `touching` in the order they were found, the order their events go in.
    std::vector<ContactPairKey> touching_order;
    void send_contacts();
    void forget_contacts();
};

/// A convex sweep of a capsule (Y axis) for the character controller: the nearest blocking,
/// non-trigger hit on a layer in `mask`, ignoring `self`.
struct SweepHit {
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
    Collider* collider = nullptr;
};
std::optional<SweepHit> sweep_capsule(PhysicsWorld& physics, float radius, float cylinder_height, const glm::vec3& from,
                                      const glm::vec3& to, LayerMask mask, const Collider* self);

}  // namespace rg
