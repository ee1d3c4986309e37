/*
 * Checks which hooks a behaviour gets, in what order and in which frame. Attaching to an active
 * object calls awake and on_enable at once; a frame then runs pending starts, fixed updates,
 * updates, late updates and on_gui, each pass going through the behaviours in creation order.
 * Recorders append "label.hook" to a journal, and their on_hook callback lets a test change the
 * world in the middle of a pass. Much of the file is about such changes: what is switched on, off
 * or created during a pass, and whether its turn still comes. The journal is cleared between steps
 * so that each check sees just the hooks of that step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"
#include "support/hook_recorder.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

struct Lifecycle : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    World& world = engine.world();
    // One frame of 1/60 s is shorter than a fixed step of 1/50 s, so fixed_update does not run in
    // each such frame. Tests that use this helper mostly filter that hook out.
    void frame() { engine.run_frame(1.0 / 60.0); }
};

TEST_F(Lifecycle, HooksRunInTheDocumentedOrderAcrossObjectsInCreationOrder) {
    record(world.create("A"), journal, "A");
    record(world.create("B"), journal, "B");
    // No frame has run yet: awake and on_enable come from attaching the recorder, one object after
    // the other.
    EXPECT_THAT(journal, ElementsAre("A.awake", "A.on_enable", "B.awake", "B.on_enable"));
    journal.clear();

    // 1/50 s frames give exactly one fixed step each.
    engine.run_frame(0.02);
    EXPECT_THAT(journal, ElementsAre("A.start", "B.start", "A.fixed_update", "B.fixed_update", "A.update", "B.update",
                                     "A.late_update", "B.late_update", "A.on_gui", "B.on_gui"));
    journal.clear();
    engine.run_frame(0.02);
    EXPECT_THAT(journal, ElementsAre("A.fixed_update", "B.fixed_update", "A.update", "B.update", "A.late_update",
                                     "B.late_update", "A.on_gui", "B.on_gui"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateOnTheNextFrame) {
    auto& spawner = record(world.create("Spawner"), journal, "S");
    journal.clear();
    bool spawned = false;
    spawner.on_hook = [&](HookRecorder&, const std::string& hook) {
        // The flag limits this to one child; without it, the second frame would spawn another and
        // its awake would mix into the journal.
        if (hook == "update" && !spawned) {
            spawned = true;
            record(world.create("Child"), journal, "C");
        }
    };
    frame();
    // The child wakes inside the spawner's update but gets neither start nor update in this frame.
    EXPECT_THAT(only(journal, {"awake", "on_enable", "start", "update"}),
                ElementsAre("S.start", "S.update", "C.awake", "C.on_enable"));
    journal.clear();
    frame();
    // Pending starts run before the update pass, so the child's start comes ahead of even the
    // older spawner's update.
    EXPECT_THAT(only(journal, {"start", "update"}), ElementsAre("C.start", "S.update", "C.update"));
}

TEST_F(Lifecycle, ObjectCreatedDuringStartIsStartedInTheSamePass) {
    auto& first = record(world.create("First"), journal, "F");
    first.on_hook = [&](HookRecorder&, const std::string& hook) {
        // Adds to the list of pending starts while it is being worked through. The new object is
        // picked up in the same pass and so also gets its update in this frame.
        if (hook == "start") record(world.create("Second"), journal, "S");
    };
    frame();
    EXPECT_THAT(only(journal, {"start", "update"}), ElementsAre("F.start", "S.start", "F.update", "S.update"));
}

TEST_F(Lifecycle, InactiveObjectRunsNothingUntilActivatedAndThenWakesOnce) {
    GameObject& parent = world.create("Parent");
    // Switched off before the child exists, so the child's recorder is attached under an inactive
    // parent and awake is held back.
    parent.set_active(false);
    GameObject& child = world.create("Child", &parent);
    record(child, journal, "C");
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.active_in_hierarchy());
    // active_self is the object's own flag, which was not touched; active_in_hierarchy also
    // depends on the ancestors.
    EXPECT_TRUE(child.active_self());

    parent.set_active(true);
    EXPECT_THAT(journal, ElementsAre("C.awake", "C.on_enable"));
    journal.clear();
    frame();
    EXPECT_THAT(only(journal, {"start", "update"}), ElementsAre("C.start", "C.update"));

    journal.clear();
    parent.set_active(false);
    parent.set_active(true);
    EXPECT_THAT(journal, ElementsAre("C.on_disable", "C.on_enable"));  // no second awake or start
    frame();
    EXPECT_THAT(only(journal, {"awake", "start"}), ElementsAre());
}

TEST_F(Lifecycle, DisabledBehaviourRunsNoFrameHooksAndStartWaitsForEnable) {
    GameObject& object = world.create("Object");
    // Built by hand instead of through record, because the behaviour has to be disabled before it
    // is attached. The journal must be set by then too, since awake runs during attach.
    auto recorder = std::make_unique<HookRecorder>();
    recorder->journal = &journal;
    recorder->label = "R";
    recorder->set_enabled(false);
    // Ownership moves into the object here, so from now on the recorder is reached through the
    // returned reference.
    HookRecorder& r = static_cast<HookRecorder&>(object.attach(std::move(recorder), typeid(HookRecorder), hooks_of<HookRecorder>()));
    // Awake depends on the object being active and not on the behaviour's enabled flag; on_enable
    // and start wait for the flag.
    EXPECT_THAT(journal, ElementsAre("R.awake"));
    frame();
    EXPECT_THAT(journal, ElementsAre("R.awake"));

    r.set_enabled(true);
    frame();
    // By this second 1/60 s frame about 0.033 s have passed, more than one 0.02 s fixed step,
    // which is why fixed_update appears in the list.
    EXPECT_THAT(journal, ElementsAre("R.awake", "R.on_enable", "R.start", "R.fixed_update", "R.update",
                                     "R.late_update", "R.on_gui"));
    journal.clear();
    r.set_enabled(false);
    frame();
    EXPECT_THAT(journal, ElementsAre("R.on_disable"));
}

TEST_F(Lifecycle, ChildUnderInactiveParentStaysOffWhenItsOwnFlagToggles) {
    GameObject& parent = world.create("Parent");
    GameObject& child = world.create("Child", &parent);
    record(child, journal, "C");
    parent.set_active(false);
    journal.clear();
    // The parent already keeps the child inactive, so toggling its own flag changes nothing in
    // effect and no hook may fire.
    child.set_active(false);
    child.set_active(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.active_in_hierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisablesTheBehaviours) {
    GameObject& off = world.create("Off");
    off.set_active(false);
    GameObject& mover = world.create("Mover");
    record(mover, journal, "M");
    journal.clear();
    // Moving under an inactive parent has the same effect as being switched off, and detaching to
    // the root undoes it. The hooks run within set_parent, without a frame in between.
    mover.transform().set_parent(&off.transform());
    EXPECT_THAT(journal, ElementsAre("M.on_disable"));
    mover.transform().set_parent(nullptr);
    EXPECT_THAT(journal, ElementsAre("M.on_disable", "M.on_enable"));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto& r = record(world.create("R"), journal, "R");
    (void)r;
    auto fixed_count = [&] { return only(journal, {"fixed_update"}).size(); };
    engine.run_frames(50, 0.02);  // one second
    EXPECT_EQ(fixed_count(), 50u);
    journal.clear();
    engine.time().set_time_scale(0.0f);
    engine.run_frames(50, 0.02);
    EXPECT_EQ(fixed_count(), 0u);
    EXPECT_EQ(only(journal, {"update"}).size(), 50u);  // frames go on
    journal.clear();
    engine.time().set_time_scale(0.5f);
    // 100 frames of 0.02 s at half speed make one second of scaled time, which is 50 fixed steps
    // of 0.02 s again.
    engine.run_frames(100, 0.02);
    EXPECT_EQ(fixed_count(), 50u);
}

// A, B, C, D, started. In the next frame, `during_update[label]` runs inside that one's update.
struct PassChanges : Lifecycle {
    // Non-owning pointers in creation order, so r[0] to r[3] are A to D; the objects belong to the
    // world.
    std::vector<HookRecorder*> r;
    // Keyed by label and looked up when that recorder's update runs, so a test can fill it in
    // after the recorders have been set up.
    std::map<std::string, std::function<void()>> during_update;

    // Runs one frame and clears the journal so that the starts are over and a test sees only the
    // effects of its own changes.
    PassChanges() {
        for (const char* label : {"A", "B", "C", "D"}) {
            r.push_back(&record(world.create(label), journal, label));
            r.back()->on_hook = [this](HookRecorder& self, const std::string& hook) {
                if (hook != "update") return;
                if (auto it = during_update.find(self.label); it != during_update.end()) it->second();
            };
        }
        frame();
        journal.clear();
    }
    Journal updates() const { return only(journal, {"update"}); }
    void next_frame() {
        journal.clear();
        // Drops the actions before running the frame; otherwise the changes made in the last pass
        // would be made again and hide their lasting effect.
        during_update.clear();
        frame();
    }
};

// A's update turns D on and C off while both are still to come, so D runs and C does not. D's
// update turns B on after B's place has been passed, so B has to wait for the next frame, where it
// runs between A and D again.
TEST_F(PassChanges, BehaviourSwitchedOnDuringAPassRunsInItOnlyWhenItsTurnIsStillAhead) {
    r[1]->set_enabled(false);
    r[3]->set_enabled(false);
    frame();  // B and D sit out a whole frame
    journal.clear();
    during_update["A"] = [&] {
        r[3]->set_enabled(true);   // D's turn is ahead: it runs
        r[2]->set_enabled(false);  // C's too: it does not
    };
    during_update["D"] = [&] { r[1]->set_enabled(true); };  // B's turn has passed
    frame();
    EXPECT_THAT(updates(), ElementsAre("A.update", "D.update"));
    next_frame();
    EXPECT_THAT(updates(), ElementsAre("A.update", "B.update", "D.update"));
}

// Switching off and on again must neither lose a turn nor give a second one. Both ways are tried,
// by the enabled flag on C and by the object's active flag on B.
TEST_F(PassChanges, BehaviourSwitchedOffAndOnWithinAPassKeepsItsTurn) {
    during_update["A"] = [&] {
        r[2]->set_enabled(false);
        r[2]->set_enabled(true);
        r[1]->game_object().set_active(false);
        r[1]->game_object().set_active(true);
    };
    during_update["D"] = [&] {
        r[0]->set_enabled(false);
        r[0]->set_enabled(true);  // A's turn has passed: not again in this pass
    };
    frame();
    // The entries between "A.update" and "B.update" come from A's action, in the order it makes
    // the changes; B and C still update afterwards. D's action toggles A at the end of the pass,
    // and no second "A.update" follows.
    EXPECT_THAT(only(journal, {"update", "on_enable", "on_disable"}),
                ElementsAre("A.update", "C.on_disable", "C.on_enable", "B.on_disable", "B.on_enable", "B.update",
                            "C.update", "D.update", "A.on_disable", "A.on_enable"));
    next_frame();
    EXPECT_THAT(updates(), ElementsAre("A.update", "B.update", "C.update", "D.update"));
}

TEST_F(Lifecycle, BehavioursSwitchedBackOnKeepTheirPlaceInTheOrder) {
    std::vector<HookRecorder*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&record(world.create("R"), journal, std::to_string(i)));
    frame();
    // Switches off 0, 3, 6 and so on up to 39, leaving gaps all over the order; number 7 goes off
    // through its object instead.
    for (std::size_t i = 0; i < all.size(); i += 3) all[i]->set_enabled(false);
    all[7]->game_object().set_active(false);
    frame();
    // Back on in reverse order, some between frames and some from inside an update.
    all[39]->on_hook = [&](HookRecorder&, const std::string& hook) {
        // Recorder 0 is left off by the loop below and switched on here, from the update of the
        // last recorder in the order, when its own turn has long passed.
        if (hook == "update" && !all[0]->enabled()) all[0]->set_enabled(true);
    };
    // Stops at 3 so that 0 remains for the callback. The bound also keeps the unsigned index from
    // going below zero and wrapping around.
    for (std::size_t i = 39; i >= 3; --i)
        if (i % 3 == 0) all[i]->set_enabled(true);
    all[7]->game_object().set_active(true);
    // Recorder 0 comes back during this frame, after its turn, so the order is checked on the
    // frame after it.
    frame();
    journal.clear();
    frame();
    Journal wanted;
    for (std::size_t i = 0; i < all.size(); ++i) wanted.push_back(std::to_string(i) + ".update");
    EXPECT_EQ(only(journal, {"update"}), wanted);
}

// Toggling the flag inside on_destroy could put a behaviour that is about to vanish back among
// those to be updated. Two more frames with a new object show that just the new one is called.
TEST_F(Lifecycle, BehaviourEnabledAgainInItsOwnOnDestroyIsNotCalledAfterwards) {
    GameObject& doomed = world.create("Doomed");
    auto& r = record(doomed, journal, "D");
    r.on_hook = [](HookRecorder& self, const std::string& hook) {
        if (hook != "on_destroy") return;
        self.set_enabled(false);
        self.set_enabled(true);
    };
    frame();
    world.destroy(doomed);
    frame();
    journal.clear();
    record(world.create("After"), journal, "A");
    frame();
    frame();
    EXPECT_THAT(only(journal, {"update"}), ElementsAre("A.update", "A.update"));
}

// The value is found by its type, so asking twice within one engine gives the same object, while a
// second engine starts from the default of 0.
TEST_F(Lifecycle, ClassWideValuesAreSharedPerEngineAndFreshInANewOne) {
    struct Counter {
        int kills = 0;
    };
    engine.shared<Counter>().kills = 7;
    EXPECT_EQ(engine.shared<Counter>().kills, 7);
    Engine other;
    EXPECT_EQ(other.shared<Counter>().kills, 0);
}

}  // namespace
}  // namespace rg::test
