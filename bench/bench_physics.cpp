// Cost of the physics module against raw Bullet doing the same work in the same run:
// 500 boxes dropped onto a plane and stepped 50 fixed steps (falling, landing, settling), then
// 500 downward ray casts, one over each box.
//
// Counters (medians of fresh scenes built and run in turns after the timed loop):
//   us_per_step_ours / us_per_step_raw   one fixed step: engine frame with PhysicsWorld vs stepSimulation
//   step_ratio                           ours / raw
//   us_per_ray_ours / us_per_ray_raw     one closest-hit ray cast
//   ray_ratio                            ours / raw

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr int box_count = 500;
// With 500 boxes this gives 20 full rows along z.
constexpr int columns = 25;
// At 0.02 s each, 50 steps simulate one second. The boxes start with their undersides 1 to 2 units
// above the ground and need about 0.45 to 0.64 s to fall, so the later steps measure contact.
constexpr int steps = 50;
constexpr float step_seconds = 0.02f;

using Clock = std::chrono::steady_clock;

// Both scenes and both ray loops take positions from here, so the two sides do matching work. Box
// 26 lands in column 1, row 1: x = 1.5 - 18 = -16.5, y = 1.5 + 2 * 0.5 = 2.5, z = 1.5 - 15 =
// -13.5. The 1.5 spacing leaves half a unit between unit boxes.
glm::vec3 box_position(int i) {
    return {static_cast<float>(i % columns) * 1.5f - 18.0f, 1.5f + static_cast<float>(i % 3) * 0.5f,
            static_cast<float>(i / columns) * 1.5f - 15.0f};
}

double micros_since(Clock::time_point begin) {
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

// Sorts its own copy, leaving the caller's samples in order. Seven samples yield index 3, the true
// middle; an even count would yield the upper of the two middle values. The vector must not be
// empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timing {
    double step_us = 0.0;  // per step
    double ray_us = 0.0;   // per ray
};

// --- ours ---

struct OurScene {
    rg::Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    rg::PhysicsWorld& physics = engine.add_system<rg::PhysicsWorld>(engine);

    OurScene() {
        rg::register_physics_types(engine.types());
        rg::GameObject& ground = engine.world().create("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add<rg::BoxCollider>().set_size({100, 1, 100});
        for (int i = 0; i < box_count; ++i) {
            rg::GameObject& o = engine.world().create("Box");
            o.transform().set_position(box_position(i));
            // Collider and body keep their defaults; the ratios mean something only while those
            // match the unit box of mass 1 in RawScene.
            o.add<rg::BoxCollider>();
            o.add<rg::RigidBody>();
        }
        // Called here so that its cost falls before run() starts the clock.
        physics.flush_changes();
    }

    // Good for one measurement per scene: a second call would start from boxes that have already
    // fallen.
    Timing run() {
        Timing t;
        auto begin = Clock::now();
        for (int s = 0; s < steps; ++s) engine.run_frame(step_seconds);
        t.step_us = micros_since(begin) / steps;
        int hits = 0;
        begin = Clock::now();
        for (int i = 0; i < box_count; ++i) {
            glm::vec3 p = box_position(i);
            p.y = 10.0f;
            // Starting at y = 10 with length 20, the ray ends at y = -10, the same segment
            // RawScene casts.
            if (physics.raycast(p, {0, -1, 0}, 20.0f)) ++hits;
        }
        t.ray_us = micros_since(begin) / box_count;
        // Using the count keeps the compiler from discarding the ray loop; its value is not
        // checked.
        benchmark::DoNotOptimize(hits);
        return t;
    }
};

// --- raw Bullet, the same scene ---

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the four members above, so they must be declared first and outlive it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: this is the 100 x 1 x 100 ground of OurScene, its top at y = 0.
    btBoxShape ground_shape{btVector3(50, 0.5f, 50)};
    btBoxShape box_shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the body static. With no motion state, the body starts from
        // m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo ground_info(0.0f, nullptr, &ground_shape);
        ground_info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(ground_info));
        world.addRigidBody(bodies.back().get());
        btVector3 inertia;
        // One inertia serves all the boxes, since they share shape and mass.
        box_shape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < box_count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box_shape, inertia);
            const glm::vec3 p = box_position(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    // The bodies are destroyed before the world, whose destructor still visits every registered
    // object, so they must be taken out first.
    ~RawScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    Timing run() {
        Timing t;
        auto begin = Clock::now();
        // Zero substeps makes Bullet advance by exactly the given time in one step. The default
        // would accumulate time and step at 1/60 s instead.
        for (int s = 0; s < steps; ++s) world.stepSimulation(step_seconds, 0);
        t.step_us = micros_since(begin) / steps;
        int hits = 0;
        begin = Clock::now();
        for (int i = 0; i < box_count; ++i) {
            const glm::vec3 p = box_position(i);
            const btVector3 from(p.x, 10.0f, p.z), to(p.x, -10.0f, p.z);
            // Built anew for each ray because it remembers the closest hit so far, which would cut
            // the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
        t.ray_us = micros_since(begin) / box_count;
        benchmark::DoNotOptimize(hits);
        return t;
    }
};

void BM_PhysicsBoxesAndRays(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<OurScene>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->run());
        state.PauseTiming();
        // Destroyed while the clock is paused, so teardown stays out of the reported time, as
        // construction does.
        scene.reset();
        state.ResumeTiming();
    }
    // Fresh scenes of both kinds in turns, so a busy machine slows both alike.
    std::vector<double> ours_step, raw_step, ours_ray, raw_ray;
    for (int turn = 0; turn < 7; ++turn) {
        OurScene ours;
        const Timing a = ours.run();
        RawScene raw;
        const Timing b = raw.run();
        ours_step.push_back(a.step_us);
        raw_step.push_back(b.step_us);
        ours_ray.push_back(a.ray_us);
        raw_ray.push_back(b.ray_us);
    }
    // Each ratio below divides two medians; it is not the median of per-turn ratios.
    const double os = median(ours_step), rs = median(raw_step), orr = median(ours_ray), rr = median(raw_ray);
    state.counters["us_per_step_ours"] = os;
    state.counters["us_per_step_raw"] = rs;
    state.counters["step_ratio"] = os / rs;
    state.counters["us_per_ray_ours"] = orr;
    state.counters["us_per_ray_raw"] = rr;
    state.counters["ray_ratio"] = orr / rr;
}
BENCHMARK(BM_PhysicsBoxesAndRays)->Unit(benchmark::kMillisecond);

}  // namespace
