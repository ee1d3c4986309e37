/*
 * Keeps a Bullet world matched to the engine's colliders and rigid bodies. Additions and changed
 * settings only fill dirty lists or set topology_dirty; flush() then rebuilds the affected actors
 * before the next step or query, while removals drop their actors at once. A fixed step flushes,
 * copies transforms into Bullet, simulates, copies active dynamic bodies back and sends contacts,
 * in that order. The actors list owns the actors, and components hold plain pointers to them that
 * must be cleared before an actor is freed. Both sync functions share the written pose, which
 * tells a move by game code from one made by the simulation.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/time/time.hpp"

namespace rg {
namespace {

// Drag as game code thinks of it (lose drag * dt of the speed each step) in Bullet's terms
// (keep (1 - damping)^dt of it each second).
float bullet_damping(float drag) {
    // With a step of 0.02 s, drag 1 keeps 0.98 of the speed per step, which is 0.98^50 or about
    // 0.364 per second, so the damping is about 0.636. When drag * dt reaches 1, nothing is kept
    // and the damping is 1.
    const float dt = static_cast<float>(Time::fixed_step);
    const float kept_per_step = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(kept_per_step, 1.0f / dt), 0.0f, 1.0f);
}

// Marking the same item several times between two flushes queues it once, so it is rebuilt once.
template <class T>
void add_unique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void erase_value(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// A pending destroy on any ancestor object counts too, because children go with their parent.
bool doomed(const Component& c) {
    if (c.destroy_pending()) return true;
    for (const GameObject* o = &c.game_object(); o; o = o->parent())
        if (o->destroy_pending()) return true;
    return false;
}

// An actor without a body comes from build_single, which gives it exactly one collider, so front()
// has something to return.
GameObject& PhysicsActor::layer_object() const {
    return body ? body->game_object() : colliders.front()->game_object();
}

// Decides whether two objects form a pair at all. A false here means neither contacts nor trigger
// events for them. Objects that carry no actor fall back on Bullet's own group and mask.
bool PhysicsWorld::Impl::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsActor* a = actor_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsActor* b = actor_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
    if (!a->detect || !b->detect) return false;
    if (a->trigger && b->trigger) return false;
    if (!a->moves && !b->moves) return false;  // static against static never touches
    // Two kinematic bodies (zombies in a crowd) make no contact: no pair, so Bullet computes no
    // manifold for them. Against static colliders they still do (a zombie touching the
    // aircraft or the President reacts to it), and triggers hear of both.
    if (a->kinematic_body && b->kinematic_body) return false;
    if (a->body && a->body == b->body) return false;  // a body's own trigger
    return matrix->collides(a->layer, b->layer);
}

PhysicsWorld::Impl::Impl(Engine& e, const CollisionMatrix& m) : engine(e) {
    // The filter keeps the address of the matrix, so a later change inside that same object is
    // seen without setting the filter again.
    filter.matrix = &m;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.impl = this;
    world.impl = this;
    install_bone_following();
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

// Bullet holds plain pointers to the collision objects, so they must leave the world before the
// actors that own them are freed.
PhysicsWorld::Impl::~Impl() {
    forget_contacts();
    for (auto& a : actors)
        if (a->in_world) world.removeCollisionObject(a->object.get());
    actors.clear();
}

// Finds the nearest registered body, starting at the collider's own object and going up. With
// bodies on both an arm and the root, a collider on the hand belongs to the arm; if the arm's body
// is not registered, it belongs to the root. Null means the collider stands alone.
RigidBody* PhysicsWorld::Impl::resolve_owner(const Collider& c) const {
    for (const GameObject* o = &c.game_object(); o; o = o->parent())
        for (RigidBody* b : o->get_all<RigidBody>())
            if (b->physics_state().world && std::find(bodies.begin(), bodies.end(), b) != bodies.end()) return b;
    return nullptr;
}

void PhysicsWorld::Impl::mark_body(RigidBody& b) { add_unique(dirty_bodies, &b); }
void PhysicsWorld::Impl::mark_collider(Collider& c) { add_unique(dirty_colliders, &c); }

// Takes the actor out of the world, clears the links to it and frees it, so `a` must not be used
// after this call. Null is accepted.
void PhysicsWorld::Impl::destroy_actor(PhysicsActor* a) {
    if (!a) return;
    if (a->in_world) world.removeCollisionObject(a->object.get());
    if (a->follows_bones) --followers;
    for (Collider* c : a->colliders)
        if (c->physics_state().actor == a) c->physics_state().actor = nullptr;
    // A trigger's actor names the body too, but the body's own link leads to its main actor.
    // Without the comparison, dropping a trigger would cut the body off from that actor.
    if (a->body && a->body->physics_state().actor == a) a->body->physics_state().actor = nullptr;
    auto it = std::find_if(actors.begin(), actors.end(), [&](const auto& p) { return p.get() == a; });
    if (it != actors.end()) actors.erase(it);
}

void PhysicsWorld::Impl::detach(Collider& c) {
    PhysicsActor* a = c.physics_state().actor;
    if (!a) return;
    c.physics_state().actor = nullptr;
    // A solid collider shares its actor with the body's other colliders, so only its entry goes
    // and the body is queued for a rebuild. Any other collider has an actor to itself, which is
    // destroyed whole.
    if (a->body && !a->trigger) {
        erase_value(a->colliders, &c);  // the body is rebuilt without it before anything reads it
        mark_body(*a->body);
    } else {
        destroy_actor(a);
    }
}

// Adding an object can already run the pair filter. The user pointer and the actor's layer, moves,
// detect and trigger values must therefore be set before. Group and mask let everything through,
// which leaves the decision to LayerFilter.
void PhysicsWorld::Impl::add_to_world(PhysicsActor& a) {
    a.object->setUserPointer(&a);
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (btRigidBody* rb = a.rigid()) world.addRigidBody(rb, group, mask);
    else world.addCollisionObject(a.object.get(), group, mask);
    a.in_world = true;
}

// Builds an actor of its own for a trigger or for a collider that has no body.
void PhysicsWorld::Impl::build_single(Collider& c) {
    auto actor = std::make_unique<PhysicsActor>();
    PhysicsActor& a = *actor;
    Transform& t = c.transform();
    a.shape = make_bullet_shape(c.shape(), t.lossy_scale(), a, engine.log(), c.game_object().name());
    // The collider is then left without an actor. flush() tries it again when it is next marked or
    // when the topology changes.
    if (!a.shape) return;
    a.colliders = {&c};
    a.body = c.physics_state().owner;  // a trigger on a body still belongs to it
    a.trigger = c.is_trigger();
    a.layer = c.game_object().layer();
    const bool controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    a.moves = a.body != nullptr || controller;
    a.detect = !a.body || a.body->detect_collisions();
    // Scaled but not yet rotated, so that later syncs can apply the current rotation. A centre of
    // (0, 1, 0) at scale 2 is stored as (0, 2, 0), and with the object turned 90 degrees about Z
    // it lands at (-2, 0, 0).
    a.center_offset = c.center() * t.lossy_scale();
    a.written_position = t.position();
    a.written_rotation = t.rotation();
    a.object = std::make_unique<btCollisionObject>();
    a.object->setCollisionShape(a.shape.get());
    a.object->setWorldTransform(to_bt(a.written_position + a.written_rotation * a.center_offset, a.written_rotation));
    int flags = a.object->getCollisionFlags();
    if (a.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (a.moves || a.trigger) {
        // Moved from its transform every step; kept awake so touching sleepers still counts.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        a.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    a.object->setCollisionFlags(flags);
    a.object->setFriction(0.6f);
    c.physics_state().actor = &a;
    add_to_world(a);
    // Moving the unique_ptr leaves the actor at the same address, so the pointers already handed
    // to the collider and to Bullet stay valid.
    actors.push_back(std::move(actor));
}

// Copies the RigidBody's settings to its Bullet body. The object, shape and collider list must
// already be in place, since inertia, sweep size and contact response come from them.
void PhysicsWorld::Impl::apply_body_settings(PhysicsActor& a) {
    btRigidBody* rb = a.rigid();
    if (!rb || !a.body) return;
    RigidBody& b = *a.body;
    // Both flags are cleared first, so a setting that was switched off does not linger from an
    // earlier call.
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.is_kinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without colliders has only a placeholder sphere, which must not push anything.
    if (!b.detect_collisions() || a.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    a.detect = b.detect_collisions();
    a.kinematic_body = b.is_kinematic();
    if (b.is_kinematic()) {
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        a.shape->calculateLocalInertia(b.mass(), inertia);
        rb->setMassProps(b.mass(), inertia);
        // Bullet ignores a plain setActivationState on an object in DISABLE_DEACTIVATION, the
        // state used for kinematic bodies, so the change back to active has to be forced.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0.0f);
    }
    rb->updateInertiaTensor();
    rb->setDamping(bullet_damping(b.drag()), bullet_damping(b.angular_drag()));
    rb->setFlags(b.use_gravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b.use_gravity() ? world.getGravity() : btVector3(0, 0, 0));
    // Sweep small fast bodies: a body that moves more than its own half-thickness in a step
    // is swept with a sphere a little smaller than itself, so it stops at a thin wall.
    btVector3 lo, hi;
    a.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents of 0.5, 0.1 and 2 give 0.1: sweeping starts above 0.1 units of movement per
    // step, with a sphere of radius 0.08. The lower bound keeps the threshold above zero, which
    // would turn sweeping off.
    const float thin = std::max(std::min({half.x(), half.y(), half.z()}), 0.001f);
    if (!b.is_kinematic()) {
        rb->setCcdMotionThreshold(thin);
        rb->setCcdSweptSphereRadius(thin * 0.8f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
    }
}

// Replaces the body's actor with a new one made from the solid colliders it owns now. Owners must
// already be resolved, which flush() does first. Linear and angular velocity carry over, so
// changing a collider does not stop a moving body.
void PhysicsWorld::Impl::build_body(RigidBody& b) {
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    bool had_actor = false;
    if (PhysicsActor* old = b.physics_state().actor) {
        if (btRigidBody* rb = old->rigid()) {
            velocity = rb->getLinearVelocity();
            spin = rb->getAngularVelocity();
            had_actor = true;
        }
        destroy_actor(old);
    }
    auto actor = std::make_unique<PhysicsActor>();
    PhysicsActor& a = *actor;
    a.body = &b;
    a.moves = true;
    a.layer = b.game_object().layer();
    Transform& bt = b.transform();
    const glm::vec3 body_pos = bt.position();
    const glm::quat body_rot = bt.rotation();
    const glm::quat body_inv = glm::inverse(body_rot);

    std::vector<Collider*> mine;
    for (Collider* c : colliders)
        if (c->physics_state().owner == &b && !c->is_trigger()) mine.push_back(c);

    struct Part {
        Collider* c;
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
    };
    std::vector<Part> parts;
    for (Collider* c : mine) {
        // Colliders skipped further down, such as a mesh on a dynamic body, stay without an actor.
        c->physics_state().actor = nullptr;
        Transform& ct = c->transform();
        const ShapeDesc desc = c->shape();
        if (desc.kind == ShapeDesc::Kind::mesh && !b.is_kinematic()) {
            engine.log().warning("MeshCollider on '" + c->game_object().name() +
                                 "' is under a dynamic RigidBody; moving meshes are not simulated, so it is left out");
            continue;
        }
        auto shape = make_bullet_shape(desc, ct.lossy_scale(), a, engine.log(), c->game_object().name());
        if (!shape) continue;
        const glm::vec3 world_center = ct.transform_point(desc.center);
        // Expresses the collider's pose in the body's frame. With an unrotated body at (10, 0, 0)
        // and a collider centre at (10, 1.5, 0), the local origin is (0, 1.5, 0).
        const btTransform local = to_bt(body_inv * (world_center - body_pos), body_inv * ct.rotation());
        parts.push_back({c, std::move(shape), local});
    }
    // A bare shape is always centred on its body, so it can replace the compound only when the
    // collider sits on the body's own object with no offset. The limit is a squared length and
    // stands for 1e-6 units.
    const bool single = parts.size() == 1 && &parts[0].c->game_object() == &b.game_object() &&
                        parts[0].local.getOrigin().length2() < 1e-12f;
    if (parts.empty()) {
        // A body with no shape still moves; it touches nothing.
        a.shape = std::make_unique<btSphereShape>(0.05f);
    } else if (single) {
        a.shape = std::move(parts[0].shape);
        a.colliders = {parts[0].c};
    } else {
        // A kinematic body's parts may sit on animated bones: they follow them when read.
        std::unique_ptr<btCompoundShape> compound =
            b.is_kinematic() ? std::make_unique<FollowingCompound>(true, static_cast<int>(parts.size()))
                             : std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        // Child i of the compound must match colliders[i], because queries use the child index of
        // a hit to find its collider. The compound does not own its child shapes; a.parts keeps
        // them alive.
        for (Part& p : parts) {
            compound->addChildShape(p.local, p.shape.get());
            a.colliders.push_back(p.c);
            a.parts.push_back(std::move(p.shape));
        }
        a.compound = true;
        a.shape = std::move(compound);
        if (b.is_kinematic()) start_following(a);
    }
    for (Collider* c : a.colliders) c->physics_state().actor = &a;

    // No motion state is passed, since the two sync functions copy the poses. Mass 0 is what
    // Bullet expects for a body that forces do not move.
    btRigidBody::btRigidBodyConstructionInfo info(b.is_kinematic() ? 0.0f : b.mass(), nullptr, a.shape.get());
    info.m_friction = 0.6f;
    info.m_startWorldTransform = to_bt(body_pos, body_rot);
    auto owned = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *owned;
    a.object = std::move(owned);
    a.written_position = body_pos;
    a.written_rotation = body_rot;
    a.object->setUserPointer(&a);
    apply_body_settings(a);
    if (had_actor && !b.is_kinematic()) {
        rb.setLinearVelocity(velocity);
        rb.setAngularVelocity(spin);
    }
    b.physics_state().actor = &a;
    add_to_world(a);
    // add_to_world reapplies world gravity to bodies without the flag; keep ours.
    rb.setGravity(b.use_gravity() ? world.getGravity() : btVector3(0, 0, 0));
    actors.push_back(std::move(actor));
}

// Brings the Bullet world up to date with all queued changes, and returns early when there are
// none. Owners are resolved first, then colliders are handled, then bodies, so a body with ten
// changed colliders is built once.
void PhysicsWorld::Impl::flush() {
    if (topology_dirty) {
        topology_dirty = false;
        for (Collider* c : colliders) {
            RigidBody* owner = resolve_owner(*c);
            if (owner == c->physics_state().owner && c->physics_state().actor) continue;
            if (owner != c->physics_state().owner) {
                // Detaching comes before the new owner is stored. It works on the old actor and
                // queues the old body, which is then rebuilt without this collider.
                detach(*c);
                c->physics_state().owner = owner;
            }
            mark_collider(*c);
        }
    }
    if (dirty_colliders.empty() && dirty_bodies.empty()) return;
    std::vector<Collider*> changed;
    changed.swap(dirty_colliders);
    for (Collider* c : changed) {
        detach(*c);
        RigidBody* owner = c->physics_state().owner;
        // detach queues a body only if the collider already had an actor on it; this also covers a
        // collider that is new to the body.
        if (owner && !c->is_trigger()) mark_body(*owner);
        else build_single(*c);
    }
    std::vector<RigidBody*> bodies_to_build;
    bodies_to_build.swap(dirty_bodies);
    for (RigidBody* b : bodies_to_build) build_body(*b);
    // Triggers on a rebuilt body keep pointing at it; nothing else to redo.
}

// Copies game transforms into Bullet before the step. Actors whose component or object is about to
// be destroyed are taken out of the world first, so they make no more contacts.
void PhysicsWorld::Impl::sync_before_step() {
    for (auto& actor : actors) {
        PhysicsActor& a = *actor;
        if (!a.in_world) continue;
        const bool gone = a.body ? doomed(*a.body) : doomed(*a.colliders.front());
        if (gone) {
            // Destroyed this frame: out of the simulation at once; the actor goes with on_disable.
            world.removeCollisionObject(a.object.get());
            a.in_world = false;
            continue;
        }
        btRigidBody* rb = a.rigid();
        if (rb) {
            Transform& t = a.body->transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            // The step changes the velocity, so the value from before any collision has to be
            // noted here.
            a.velocity_before_step = to_glm(rb->getLinearVelocity());
            if (a.body->is_kinematic()) {
                // Its parts stay put relative to it until something reads them.
                rb->setWorldTransform(to_bt(p, q));
            } else if (differs(p, a.written_position) || differs(q, a.written_rotation)) {
                // Game code moved a dynamic body's transform: a teleport.
                rb->setWorldTransform(to_bt(p, q));
                // A teleport needs more than the new pose. The interpolation pose must match it, a
                // sleeping body must wake, and the broadphase box must move along.
                rb->setInterpolationWorldTransform(rb->getWorldTransform());
                rb->activate(true);
                world.updateSingleAabb(rb);
            }
            a.written_position = p;
            a.written_rotation = q;
            continue;
        }
        Transform& t = a.colliders.front()->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (differs(p, a.written_position) || differs(q, a.written_rotation)) {
            // The stored offset is reused, so a new scale or centre only shows after the collider
            // has been rebuilt; moving or turning the object needs no rebuild.
            a.object->setWorldTransform(to_bt(p + q * a.center_offset, q));
            world.updateSingleAabb(a.object.get());
            a.written_position = p;
            a.written_rotation = q;
        }
    }
}

void PhysicsWorld::Impl::sync_after_step() {
    for (auto& actor : actors) {
        PhysicsActor& a = *actor;
        if (!a.in_world || !a.body) continue;
        btRigidBody* rb = a.rigid();
        // Kinematic bodies take their pose from the game, and sleeping ones have not moved, so
        // neither is written back. A trigger on a body has no rigid body of its own and is skipped
        // as well.
        if (!rb || a.body->is_kinematic() || !rb->isActive()) continue;
        const btTransform& x = rb->getWorldTransform();
        Transform& t = a.body->transform();
        t.set_position_and_rotation(to_glm(x.getOrigin()), to_glm(x.getRotation()));
        // Remember what the transform reads back, so rounding is not taken for a teleport.
        a.written_position = t.position();
        a.written_rotation = t.rotation();
    }
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine, matrix_)) {
    apply_layer_table(engine.shared<LayerTable>());
}

// Starts from a matrix in which every pair collides, so earlier set_layers_collide changes are
// lost and pairs the table does not list collide again.
void PhysicsWorld::apply_layer_table(const LayerTable& table) {
    CollisionMatrix fresh;
    for (const auto& [a, b] : table.apart()) fresh.set(a, b, false);
    matrix_ = fresh;
    // Pairs are decided when objects meet in the broadphase: re-add everything.
    for (Collider* c : impl_->colliders) impl_->mark_collider(*c);
    for (RigidBody* r : impl_->bodies) impl_->mark_body(*r);
}

// Components can outlive the world. Resetting their state leaves them no pointer to the world or
// its actors.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : impl_->colliders) c->physics_state() = {};
    for (RigidBody* b : impl_->bodies) b->physics_state() = {};
}

// The order matters: actors must be current before poses go in, and contacts are sent last, when
// the transforms already show the result of the step.
void PhysicsWorld::fixed_step() {
    ++impl_->steps;
    impl_->flush();
    impl_->sync_before_step();
    // With 0 substeps Bullet simulates exactly the time given in one go, without collecting
    // leftover time of its own.
    impl_->world.stepSimulation(static_cast<btScalar>(Time::fixed_step), 0);
    impl_->sync_after_step();
    impl_->send_contacts();
}

void PhysicsWorld::scene_unloading() { impl_->forget_contacts(); }

glm::vec3 PhysicsWorld::gravity() const { return to_glm(impl_->world.getGravity()); }

void PhysicsWorld::set_gravity(const glm::vec3& g) {
    impl_->world.setGravity(to_bt(g));
    // Bullet passes new gravity only to bodies that are awake. The loop also reaches sleeping ones
    // and wakes them, so that they start to fall the new way.
    for (auto& a : impl_->actors)
        if (a->body && a->body->use_gravity())
            if (btRigidBody* rb = a->rigid()) {
                rb->setGravity(to_bt(g));
                rb->activate(true);
            }
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (matrix_.collides(a, b) == collide) return;
    matrix_.set(a, b, collide);
    // Pairs are decided when objects meet in the broadphase: re-add everything.
    for (Collider* c : impl_->colliders) impl_->mark_collider(*c);
    for (RigidBody* r : impl_->bodies) impl_->mark_body(*r);
}

// Counts static colliders, triggers and bodies without a shape too, not just moving bodies.
std::size_t PhysicsWorld::simulated_object_count() {
    flush_changes();
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

// The owner is not looked up yet. The topology flag makes the next flush find it before the
// collider is built.
void PhysicsWorld::add_collider(Collider& c) {
    add_unique(impl_->colliders, &c);
    c.physics_state().world = this;
    impl_->mark_collider(c);
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove_collider(Collider& c) {
    // Must run before the state is reset, because the actor is found through it. Leaving the dirty
    // list matters as well, or the next flush would use a collider that may be gone.
    impl_->detach(c);
    erase_value(impl_->colliders, &c);
    erase_value(impl_->dirty_colliders, &c);
    c.physics_state() = {};
}

void PhysicsWorld::add_body(RigidBody& b) {
    add_unique(impl_->bodies, &b);
    b.physics_state().world = this;
    impl_->mark_body(b);
    // Colliders at or below this object may now have a nearer body than before, so all owners are
    // looked up again.
    impl_->topology_dirty = true;
}

void PhysicsWorld::remove_body(RigidBody& b) {
    impl_->destroy_actor(b.physics_state().actor);
    erase_value(impl_->bodies, &b);
    erase_value(impl_->dirty_bodies, &b);
    b.physics_state() = {};
    // Its colliders fall to the next body up, or become static.
    for (Collider* c : impl_->colliders)
        if (c->physics_state().owner == &b) {
            // The solid colliders lost their link when the body's actor was destroyed, so this
            // only drops trigger actors and cannot queue the removed body again.
            impl_->detach(*c);
            c->physics_state().owner = nullptr;
        }
    impl_->topology_dirty = true;
}

// Nothing is rebuilt here. The next flush rebuilds the collider's own actor or, for a solid
// collider on a body, that whole body.
void PhysicsWorld::collider_changed(Collider& c) { impl_->mark_collider(c); }

void PhysicsWorld::body_changed(RigidBody& b) { impl_->mark_body(b); }

void PhysicsWorld::flush_changes() { impl_->flush(); }

}  // namespace rg
