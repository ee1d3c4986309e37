/*
 * Builds small physics scenes for tests, advances them in fixed time and records what objects
 * hear. The builders put objects into the engine's world, step() runs whole engine frames, and a
 * PhysicsEar added to an object collects the callbacks those frames cause. Add an ear before the
 * step whose events matter, because it keeps only what it is told while attached.
 */
#pragma once
// A fresh engine with a physics world, and builders for the usual test objects.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics.hpp"
#include "support/test_layers.hpp"

namespace rg::test {

/// Records what a behaviour hears from physics.
struct PhysicsEar : Behaviour {
    // In order of arrival, each a verb and the other object's name, such as "enter Ball".
    std::vector<std::string> events;
    std::vector<Collision> entered;
    std::vector<Collision> exited;
    std::vector<Collider*> triggers_entered;
    std::vector<Collider*> triggers_exited;
    std::function<void(const Collision&)> on_enter;

    void on_collision_enter(const Collision& c) override {
        events.push_back("enter " + c.game_object->name());
        entered.push_back(c);
        // Runs after the event is recorded, so the callback already finds it in the lists.
        if (on_enter) on_enter(c);
    }
    void on_collision_exit(const Collision& c) override {
        events.push_back("exit " + c.game_object->name());
        exited.push_back(c);
    }
    void on_trigger_enter(Collider& c) override {
        events.push_back("trigger_enter " + c.game_object().name());
        triggers_entered.push_back(&c);
    }
    void on_trigger_exit(Collider& c) override {
        events.push_back("trigger_exit " + c.game_object().name());
        triggers_exited.push_back(&c);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    // This reference and the next are initialised from engine, so engine must stay declared first.
    World& world = engine.world();
    PhysicsWorld& physics = engine.add_system<PhysicsWorld>(engine);

    PhysicsTest() {
        register_physics_types(engine.types());
        install_test_layers(engine);
    }

    /// One frame of one fixed step.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) engine.run_frame(0.02);
    }

    // The box has no body of its own: it is static unless it or its parent is given a RigidBody.
    GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, GameObject* parent = nullptr) {
        GameObject& o = world.create(name, parent);
        o.transform().set_position(position);
        o.add<BoxCollider>().set_size(size);
        return o;
    }
    /// A 40 m square floor whose top is at y = 0.
    GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    GameObject& ball(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 1.0f) {
        GameObject& o = world.create(name);
        o.transform().set_position(position);
        o.add<SphereCollider>().set_radius(radius);
        o.add<RigidBody>().set_mass(mass);
        return o;
    }
};

}  // namespace rg::test
