/*
 * Checks when destruction takes effect and what can be observed until then. A destroy call marks
 * an object or component, the rest of the frame still runs its hooks, and at the end of the frame
 * on_disable and on_destroy are called and the Refs to it read empty. Recorders write their hooks
 * to the fixture's journal as "label.hook", and `only` narrows that journal to the hooks a test
 * cares about. A recorder's on_hook callback lets a test destroy or create objects from inside a
 * running hook.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"
#include "support/hook_recorder.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

struct Destruction : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    World& world = engine.world();
    // Runs one frame of 1/60 s, which is enough for a pending destruction to be carried out.
    void frame() { engine.run_frame(1.0 / 60.0); }
};

TEST_F(Destruction, DestroyedObjectGoesAtTheEndOfTheFrameAndItsHandlesReadEmpty) {
    GameObject& doomed = world.create("Doomed");
    GameObject& child = world.create("Child", &doomed);
    auto& recorder = record(child, journal, "C");
    Ref<GameObject> handle(doomed);
    Ref<HookRecorder> behaviour_handle(recorder);
    Ref<Transform> transform_handle(child.transform());
    frame();
    journal.clear();

    // Destroys the parent from inside the child's own update, so the recorder is still executing
    // when its object is marked for destruction.
    recorder.on_hook = [&](HookRecorder&, const std::string& hook) {
        if (hook == "update") world.destroy(doomed);
    };
    frame();
    // Still there for the rest of the frame it was destroyed in, then gone.
    EXPECT_THAT(only(journal, {"update", "late_update", "on_gui", "on_disable", "on_destroy"}),
                ElementsAre("C.update", "C.late_update", "C.on_gui", "C.on_disable", "C.on_destroy"));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(behaviour_handle);
    EXPECT_FALSE(transform_handle);
    // Only the parent was destroyed explicitly; the child went with it.
    EXPECT_EQ(world.object_count(), 0u);
}

// The delay counts scaled time: after 29 frames the object still exists, 100 frames at time scale
// zero bring it no closer, and a single frame at normal scale completes the half second.
TEST_F(Destruction, DelayedDestructionWaitsForScaledTime) {
    GameObject& doomed = world.create("Doomed");
    Ref<GameObject> handle(doomed);
    world.destroy(doomed, 0.5);
    engine.run_frames(29);
    EXPECT_TRUE(handle);
    engine.time().set_time_scale(0.0f);
    engine.run_frames(100);
    EXPECT_TRUE(handle);
    engine.time().set_time_scale(1.0f);
    engine.run_frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(Destruction, CreatingAndDestroyingFromEveryHookIsSafe) {
    // Every hook of one recorder creates an object and destroys the previous one.
    GameObject& host = world.create("Host");
    std::vector<Ref<GameObject>> made;
    auto& r = record(host, journal, "H");
    // Set after record has returned, so the host's awake and on_enable are already past and the
    // first object is made by a later hook. The "M" recorders get no callback, which keeps the
    // creation from feeding itself.
    r.on_hook = [&](HookRecorder&, const std::string& hook) {
        if (!made.empty() && made.back()) world.destroy(*made.back());
        GameObject& o = world.create("made by " + hook);
        record(o, journal, "M");
        made.emplace_back(o);
        // Makes the host go at the end of this frame, so that its on_disable and on_destroy create
        // objects while destruction is under way.
        if (hook == "update") world.destroy(host);
    };
    engine.run_frames(3, 0.02);
    EXPECT_FALSE(Ref<GameObject>(made.front()));
    EXPECT_EQ(only(journal, {"on_destroy"}).front(), "M.on_destroy");
    // The host's own on_disable and on_destroy made objects too; only the last one survives.
    std::size_t alive = 0;
    for (auto& m : made) alive += m ? 1u : 0u;
    // Each object was destroyed by the hook after the one that made it; the last had no successor.
    EXPECT_EQ(alive, 1u);
}

TEST_F(Destruction, DestroyingAComponentLeavesTheObject) {
    GameObject& object = world.create("Object");
    auto& r = record(object, journal, "R");
    Ref<HookRecorder> handle(r);
    world.destroy(r);
    // The handle follows the component's actual lifetime and stays set until the end of the frame,
    // while lookups through the object skip a component already marked.
    EXPECT_TRUE(handle);
    EXPECT_EQ(object.get<HookRecorder>(), nullptr);  // reads as gone at once
    frame();
    EXPECT_FALSE(handle);
    // The object still has its transform, which this count does not include.
    EXPECT_EQ(object.component_count(), 0u);
    EXPECT_THAT(only(journal, {"on_disable", "on_destroy"}), ElementsAre("R.on_disable", "R.on_destroy"));
}

// The object is switched off before the recorder is attached, so awake is not called. Without an
// awake there is no on_destroy to match it, and the journal stays empty.
TEST_F(Destruction, ObjectThatNeverWokeGetsNoDestroyHook) {
    GameObject& off = world.create("Off");
    off.set_active(false);
    record(off, journal, "R");
    world.destroy(off);
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Destruction, UnloadingTheSceneKeepsObjectsMarkedToStay) {
    GameObject& music = world.create("Music");
    world.keep_across_loads(music);
    world.create("Level");
    world.unload_scene();
    // No frame has run since the unload, so the level is gone as soon as unload_scene returns.
    ASSERT_EQ(world.root_count(), 1u);
    EXPECT_EQ(world.root(0).name(), "Music");
}

// Copies a Ref from the exact type up to its bases. All three follow the same component, and once
// emptied a Ref compares equal to a default one.
TEST_F(Destruction, RefToADerivedTypeConvertsAndEmptiesTogether) {
    GameObject& object = world.create("Object");
    auto& r = record(object, journal, "R");
    Ref<HookRecorder> exact(r);
    Ref<Behaviour> base = exact;
    Ref<Component> copy = base;
    EXPECT_EQ(base.get(), &r);
    world.destroy(object);
    frame();
    EXPECT_FALSE(exact);
    EXPECT_FALSE(base);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(exact == Ref<HookRecorder>());
}

}  // namespace
}  // namespace rg::test
