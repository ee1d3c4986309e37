// Contact and trigger callbacks: after each step, the pairs of colliders that touch are
// compared with the pairs of the step before, and both sides hear about what changed.

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "engine/object/game_object.hpp"
#include "engine/object/ref.hpp"
#include "engine/physics/bullet_world.hpp"

namespace rg {
namespace {

// Bullet keeps manifold points a little apart; closer than this counts as touching.
constexpr float touch_distance = 0.01f;

glm::vec3 body_velocity(const PhysicsActor* a) {
    // Before the step: the solver has already taken the impact out of the velocity after it.
    return a && a->body && a->rigid() ? a->velocity_before_step : glm::vec3(0.0f);
}

/// The behaviours that hear about a collider's contacts: on the body's object, then on the
/// collider's own object if it is a different one.
std::vector<Ref<Behaviour>> receivers(Collider& c) {
    std::vector<Ref<Behaviour>> out;
    std::vector<GameObject*> objects;
    if (RigidBody* b = c.physics_state().owner) objects.push_back(&b->game_object());
    if (objects.empty() || objects.front() != &c.game_object()) objects.push_back(&c.game_object());
    for (GameObject* o : objects)
        for (Behaviour* b : o->get_all<Behaviour>())
            if (b->is_active_and_enabled()) out.emplace_back(b);
    return out;
}

bool usable(const Ref<Collider>& c) { return c && !doomed(*c); }

template <class Call>
void tell(Collider& side, Call&& call) {
    for (Ref<Behaviour>& r : receivers(side)) {
        Behaviour* b = r.get();
        if (!b || !b->is_active_and_enabled() || doomed(*b)) continue;
        call(*b);
    }
}

Collision seen_from(const ContactTouch& t, Collider& self, Collider& other, bool from_first) {
    Collision c;
    c.collider = &other;
    c.this_collider = &self;
    c.rigidbody = other.physics_state().owner;
    c.game_object = &other.game_object();
    c.relative_velocity = from_first ? t.second_velocity - t.first_velocity : t.first_velocity - t.second_velocity;
    c.contacts = t.points;
    if (!from_first)
        for (ContactPoint& p : c.contacts) {
            p.normal = -p.normal;
            std::swap(p.this_collider, p.other_collider);
        }
    return c;
}

}  // namespace

Collider* PhysicsActor::collider_near(const btVector3& local_point) const {
    if (!compound) return collider_at(0);
    const auto* shapes = static_cast<const btCompoundShape*>(shape.get());
    Collider* nearest = nullptr;
    btScalar best = std::numeric_limits<btScalar>::max();
    const int children = std::min(shapes->getNumChildShapes(), static_cast<int>(colliders.size()));
    for (int i = 0; i < children; ++i) {
        btVector3 lo, hi;
        shapes->getChildShape(i)->getAabb(shapes->getChildTransform(i), lo, hi);
        // Squared distance from the point to the child's box; 0 inside it.
        btVector3 outside(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
            outside[axis] = std::max({lo[axis] - local_point[axis], btScalar(0), local_point[axis] - hi[axis]});
        const btScalar d = outside.length2();
        if (d < best) {
            best = d;
            nearest = colliders[static_cast<std::size_t>(i)];
        }
    }
    return nearest;
}

void PhysicsWorld::Impl::forget_contacts() {
    touching.clear();
    touching_order.clear();
}

void PhysicsWorld::Impl::send_contacts() {
    // Pairs are looked up by their colliders' addresses, but every order that reaches the game
    // (which pair's events go first, which collider is "first" in a pair) follows the order
    // Bullet lists its manifolds in, which depends only on what was created and moved, never
    // on where memory happened to put the colliders: two runs of the same input send the same
    // events in the same order.
    std::map<ContactPairKey, ContactTouch> now;
    std::vector<ContactPairKey> now_order;
    // Pairs with points from Bullet's collision pass. A swept body also gets a predictive
    // point on what its sweep hits, usually in the same step as the real contact: it only
    // stands in for a pair that has no real point yet, so one strike is one touch.
    std::set<ContactPairKey> really_touching;
    auto gather = [&](btPersistentManifold& m, bool predictive) {
        const PhysicsActor* a0 = actor_of(m.getBody0());
        const PhysicsActor* a1 = actor_of(m.getBody1());
        if (!a0 || !a1 || !a0->in_world || !a1->in_world) return;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& pt = m.getContactPoint(j);
            if (pt.getDistance() > touch_distance) continue;
            Collider* c0 = a0->collider_at(pt.m_index0);
            Collider* c1 = a1->collider_at(pt.m_index1);
            // Predictive points carry no child index: name the child where the point lies.
            if (!c0) c0 = a0->collider_near(pt.m_localPointA);
            if (!c1) c1 = a1->collider_near(pt.m_localPointB);
            if (!c0 || !c1 || c0 == c1 || doomed(*c0) || doomed(*c1)) continue;
            const ContactPairKey key = pair_key(c0, c1);
            if (predictive && really_touching.count(key)) continue;
            if (!predictive) really_touching.insert(key);
            auto [slot, fresh] = now.try_emplace(key);
            ContactTouch& t = slot->second;
            if (fresh) {
                // The pair keeps the sides of the manifold that found it first.
                now_order.push_back(key);
                t.first = Ref<Collider>(c0);
                t.second = Ref<Collider>(c1);
                t.trigger = a0->trigger || a1->trigger;
                t.first_velocity = body_velocity(a0);
                t.second_velocity = body_velocity(a1);
            }
            if (t.trigger) continue;
            // Seen from the pair's first collider; on body 0 the other side is body 1, whose
            // point it is, and B's normal points at body 0.
            const bool swapped = t.first.get() != c0;
            ContactPoint p;
            p.point = to_glm(pt.getPositionWorldOnB());
            p.normal = to_glm(pt.m_normalWorldOnB);
            p.separation = pt.getDistance();
            p.this_collider = c0;
            p.other_collider = c1;
            if (swapped) {
                p.point = to_glm(pt.getPositionWorldOnA());
                p.normal = -p.normal;
                std::swap(p.this_collider, p.other_collider);
            }
            t.points.push_back(p);
        }
    };
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!world.is_predictive(m)) gather(*m, false);
    }
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (world.is_predictive(m)) gather(*m, true);
    }

    // Work out every event first: callbacks may change the world.
    std::vector<ContactTouch> entered, exited;
    for (const ContactPairKey& key : now_order) {
        // A dead entry is an earlier collider whose memory the new one reuses: still an enter.
        auto before = touching.find(key);
        if (before == touching.end() || !before->second.first || !before->second.second) entered.push_back(now[key]);
    }
    for (const ContactPairKey& key : touching_order) {
        auto it = touching.find(key);
        if (it == touching.end() || now.count(key)) continue;
        ContactTouch& t = it->second;
        if (usable(t.first) && usable(t.second)) {
            t.points.clear();
            exited.push_back(t);
        }
    }
    touching = std::move(now);
    touching_order = std::move(now_order);

    auto send = [&](const ContactTouch& t, bool enter) {
        if (!usable(t.first) || !usable(t.second)) return;
        // A collider switched off by an earlier callback of this step (a bullet spent on its
        // first hit box) starts no more touches: the pair is dropped on both sides, and
        // forgotten, so it sends no exit for an enter nobody heard.
        if (enter && (!t.first->is_active_and_enabled() || !t.second->is_active_and_enabled())) {
            touching.erase(pair_key(t.first.get(), t.second.get()));
            return;
        }
        if (t.trigger) {
            Ref<Collider> a = t.first, b = t.second;
            tell(*a, [&](Behaviour& r) {
                if (!usable(b)) return;
                if (enter) r.on_trigger_enter(*b);
                else r.on_trigger_exit(*b);
            });
            if (!usable(a) || !usable(b)) return;
            tell(*b, [&](Behaviour& r) {
                if (!usable(a)) return;
                if (enter) r.on_trigger_enter(*a);
                else r.on_trigger_exit(*a);
            });
            return;
        }
        Collider& first = *t.first;
        Collider& second = *t.second;
        const Collision from_first = seen_from(t, first, second, true);
        const Collision from_second = seen_from(t, second, first, false);
        tell(*t.first, [&](Behaviour& r) {
            if (!usable(t.second)) return;
            if (enter) r.on_collision_enter(from_first);
            else r.on_collision_exit(from_first);
        });
        if (!usable(t.first) || !usable(t.second)) return;
        tell(*t.second, [&](Behaviour& r) {
            if (!usable(t.first)) return;
            if (enter) r.on_collision_enter(from_second);
            else r.on_collision_exit(from_second);
        });
    };
    for (const ContactTouch& t : exited) send(t, false);
    for (const ContactTouch& t : entered) send(t, true);
}

}  // namespace rg
