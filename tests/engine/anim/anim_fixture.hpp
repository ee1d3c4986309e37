/*
 * Gives each test its own engine with the animation types registered and an AnimationSystem added,
 * and moves time only by the frames the test asks for. Clip events are checked through one list:
 * recorder() attaches an EventRecorder that appends to the fixture's calls, and the test compares
 * that list with what it expects.
 */
#pragma once
// A fresh engine with the animation module set up, and helpers to build clips in code.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg::test {

/// Writes every event it receives as "Method" or "Method arg" into a shared list.
class EventRecorder : public Behaviour {
public:
    // Has to be set before an event arrives, since the handlers use it unchecked; recorder() does
    // this.
    std::vector<std::string>* calls = nullptr;
    void Footstep() { calls->push_back("Footstep"); }
    void Hit(int amount) { calls->push_back("Hit " + std::to_string(amount)); }
    void Say(std::string text) { calls->push_back("Say " + text); }
    // Clip events name their method by these strings, so a handler left out here could not be
    // found by name.
    static void describe(TypeBuilder<EventRecorder>& t) {
        t.method("Footstep", &EventRecorder::Footstep);
        t.method("Hit", &EventRecorder::Hit);
        t.method("Say", &EventRecorder::Say);
    }
};

struct AnimFixture : ::testing::Test {
    Engine engine;
    // Bound to the engine, which must therefore stay declared above it.
    World& world = engine.world();
    std::vector<std::string> calls;

    AnimFixture() {
        register_anim_types(engine.types());
        engine.types().add<EventRecorder>("EventRecorder");
        engine.add_system<AnimationSystem>(engine);
    }
    void frame(double seconds = 1.0 / 60.0) { engine.run_frame(seconds); }
    void frames(int count, double seconds = 1.0 / 60.0) { engine.run_frames(count, seconds); }
    EventRecorder& recorder(GameObject& o) {
        auto& r = o.add<EventRecorder>();
        r.calls = &calls;
        return r;
    }
    static std::shared_ptr<AnimationClip> clip(std::string name, float length, bool loop) {
        auto c = std::make_shared<AnimationClip>();
        c->name = std::move(name);
        c->length = length;
        c->loop = loop;
        return c;
    }
};

}  // namespace rg::test
