#pragma once
// A fresh engine with the effects types and the particle runner, and a particle system builder.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/random/random.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/time/time.hpp"

namespace rg::test {

struct EffectsTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    ParticleSystemRunner* runner = nullptr;

    EffectsTest() {
        register_effects_types(engine.types());
        runner = &engine.add_system<ParticleSystemRunner>(engine);
    }

    /// One frame of one fixed step each.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) engine.run_frame(0.02);
    }

    /// A stopped system with no emission: tests switch on what they measure.
    ParticleSystem& quiet_system(const std::string& name = "Emitter") {
        GameObject& o = world.create(name);
        ParticleSystem& ps = o.add<ParticleSystem>();
        ps.stop();
        ps.rate_over_time = 0.0f;
        ps.start_speed = FloatRange::constant(0.0f);
        ps.shape = EmitterShape::point;
        return ps;
    }
};

}  // namespace rg::test
