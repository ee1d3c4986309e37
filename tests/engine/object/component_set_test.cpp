/*
 * Exercises ComponentSet as behaviours become live, stop being live, move in the hierarchy and are
 * destroyed. The fixture's set exists before the test objects do, so it learns of them through
 * attach and state changes, while some tests build further sets over the same world. Destruction
 * is deferred, so tests run a frame before expecting a destroyed member to be gone. Order is
 * checked against fixed labels and against a fresh search of the scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using Names = std::vector<std::string>;

// A behaviour that notes, from inside its own enable hooks, whether its set holds it.
struct Tracked : Behaviour {
    std::string label;
    // Asks the set under test about this behaviour. While this or notes is unset the hooks record
    // nothing, so the other tests can use Tracked without setting up either.
    std::function<bool(const Tracked&)> in_set;
    Names* notes = nullptr;

    void on_enable() override { note("on_enable"); }
    void on_disable() override { note("on_disable"); }

private:
    void note(const char* hook) {
        if (notes && in_set) notes->push_back(label + (in_set(*this) ? " in at " : " out at ") + hook);
    }
};
struct MoreTracked : Tracked {};
struct Untracked : Behaviour {};

// Member order matters: world refers into engine and set is built on world, so they are
// initialised in that order and the set is destroyed before the engine.
struct Sets : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    ComponentSet<Tracked> set{world};

    void frame() { engine.run_frame(1.0 / 60.0); }

    // Attaches a ready-made component instead of calling GameObject::add, so the label is in place
    // before attach can run on_enable. T is also the class passed to attach, which needs the
    // component's own class, hence MoreTracked is made as T and not passed in as a Tracked.
    template <class T = Tracked>
    T& add(GameObject& object, const std::string& label) {
        auto made = std::make_unique<T>();
        made->label = label;
        T& ref = *made;
        object.attach(std::move(made), typeid(T), hooks_of<T>());
        return ref;
    }
    static Names labels(const ComponentSet<Tracked>& s) {
        Names out;
        s.for_each([&](const Tracked& t) { out.push_back(t.label); });
        return out;
    }
    /// What a search of the scene finds: the live ones in hierarchy order.
    Names scanned() const {
        // The search also returns disabled and inactive behaviours, which the set leaves out, so
        // they are filtered here to make the two lists comparable.
        Names out;
        for (Tracked* t : world.find_objects_of_type<Tracked>())
            if (t->is_active_and_enabled()) out.push_back(t->label);
        return out;
    }
};

// Each case pairs a change that takes the behaviour out with the one that brings it back. Two act
// on the behaviour or its own object, and two act only through an ancestor.
TEST_F(Sets, MembershipFollowsTheActiveAndEnabledStateThroughEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& child, Tracked&)> off, on;
    };
    GameObject* off_root = &world.create("Off");
    off_root->set_active(false);
    const Case cases[] = {
        {"behaviour disabled", [](GameObject&, GameObject&, Tracked& t) { t.set_enabled(false); },
         [](GameObject&, GameObject&, Tracked& t) { t.set_enabled(true); }},
        {"object deactivated", [](GameObject&, GameObject& c, Tracked&) { c.set_active(false); },
         [](GameObject&, GameObject& c, Tracked&) { c.set_active(true); }},
        {"parent deactivated", [](GameObject& p, GameObject&, Tracked&) { p.set_active(false); },
         [](GameObject& p, GameObject&, Tracked&) { p.set_active(true); }},
        {"moved under an inactive object", [&](GameObject&, GameObject& c, Tracked&) { c.transform().set_parent(&off_root->transform()); },
         [](GameObject& p, GameObject& c, Tracked&) { c.transform().set_parent(&p.transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = world.create("Parent");
        GameObject& child = world.create("Child", &parent);
        Tracked& t = add(child, c.what);
        EXPECT_TRUE(set.contains(t));
        c.off(parent, child, t);
        EXPECT_FALSE(set.contains(t));
        EXPECT_TRUE(set.empty());
        EXPECT_THAT(labels(set), ElementsAre());
        c.on(parent, child, t);
        EXPECT_TRUE(set.contains(t));
        EXPECT_THAT(labels(set), ElementsAre(c.what));
        // The child goes with its parent; in the last case the on step has already moved it back
        // there. The set must be empty again before the next case, which expects to see its own
        // label alone.
        world.destroy(parent);
        frame();
        EXPECT_TRUE(set.empty());
    }
    // The set takes its class and classes derived from it, nothing else.
    GameObject& mixed = world.create("Mixed");
    mixed.add<Untracked>();
    add<MoreTracked>(mixed, "derived");
    EXPECT_THAT(labels(set), ElementsAre("derived"));
}

// Four notes come from six changes. Attaching enters and set_enabled(false) leaves; deactivating
// the object and then enabling the behaviour on it are both silent, as it is not live at either
// point. Reactivating the object enters again, and destruction leaves at the end of the frame.
TEST_F(Sets, BehaviourIsInTheSetInItsOnEnableAndOutOfItInItsOnDisable) {
    Names notes;
    auto made = std::make_unique<Tracked>();
    made->label = "T";
    made->notes = &notes;
    // Must be set before attach, which already runs the first on_enable.
    made->in_set = [this](const Tracked& t) { return set.contains(t); };
    GameObject& object = world.create("Object");
    Tracked& t = static_cast<Tracked&>(object.attach(std::move(made), typeid(Tracked), hooks_of<Tracked>()));
    t.set_enabled(false);
    object.set_active(false);
    t.set_enabled(true);
    object.set_active(true);
    world.destroy(object);
    frame();
    EXPECT_THAT(notes, ElementsAre("T in at on_enable", "T out at on_disable", "T in at on_enable", "T out at on_disable"));
    EXPECT_TRUE(set.empty());
}

TEST_F(Sets, DestroyedMemberStaysUntilTheEndOfItsFrameAndThenLeaves) {
    GameObject& a = world.create("A");
    GameObject& b = world.create("B");
    Tracked& on_a = add(a, "a");
    Tracked& kept = add(b, "b");
    Tracked& on_b = add(b, "b2");
    world.destroy(a);
    // Destroys one component only, so its object B and the other member on it must survive the
    // frame.
    world.destroy(on_b);
    EXPECT_THAT(labels(set), ElementsAre("a", "b", "b2")) << "destruction is deferred";
    EXPECT_TRUE(set.contains(on_a));
    frame();
    EXPECT_THAT(labels(set), ElementsAre("b"));
    EXPECT_TRUE(set.contains(kept));
    EXPECT_EQ(set.size(), 1u);
}

TEST_F(Sets, SetMadeAfterTheSceneTakesInTheLiveBehavioursOnly) {
    GameObject& on = world.create("On");
    add(on, "live");
    add(on, "disabled").set_enabled(false);
    GameObject& off = world.create("Off");
    add(off, "inactive");
    off.set_active(false);
    GameObject& parent = world.create("Parent");
    add(world.create("Child", &parent), "under inactive parent");
    parent.set_active(false);

    ComponentSet<Tracked> late{world};
    EXPECT_THAT(labels(late), ElementsAre("live"));
    // The parent is activated before Off, yet its child is listed last: the order follows the
    // roots On, Off, Parent and not the time of entry.
    parent.set_active(true);
    off.set_active(true);
    EXPECT_THAT(labels(late), ElementsAre("live", "inactive", "under inactive parent"));
}

// The steps build on each other, so their order matters. For example, after the third the set
// reads a, a#2, a/c, b; moving A under B gives b, a, a#2, a/c, because an object's own components
// come before its children's.
TEST_F(Sets, HierarchyOrderHoldsWhateverOrderTheyEnteredIn) {
    GameObject& a = world.create("A");
    GameObject& b = world.create("B");
    Tracked& on_a = add(a, "a");
    Tracked& on_b = add(b, "b");
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a child of an earlier root, made later", [&] { add(world.create("C", &a), "a/c"); }},
        {"a re-enabled behaviour goes back to its place", [&] {
             on_a.set_enabled(false);
             on_a.set_enabled(true);
         }},
        {"a second component on an object comes after the first", [&] { add(a, "a#2"); }},
        {"an object re-activated by its parent", [&] {
             a.set_active(false);
             a.set_active(true);
         }},
        {"a root moved under another object", [&] { a.transform().set_parent(&b.transform()); }},
        {"a child moved back to the roots comes last", [&] { b.find_child("A")->transform().set_parent(nullptr); }},
        {"a disabled one leaves the others in order", [&] { on_b.set_enabled(false); }},
        {"a root put before the others comes first", [&] {
             add(world.create("D"), "d");
             // A null parent means the roots, and index 0 puts D ahead of A and B.
             world.link(*world.find("D"), nullptr, 0);
         }},
        {"a root made after others went comes last", [&] {
             world.destroy(*world.find("D"));
             // Until the frame ends the set would still hold d.
             frame();
             add(world.create("E"), "e");
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        EXPECT_EQ(labels(set), scanned());
    }
    // A fixed list as well, so that a mistake shared by the set and the scene search cannot pass
    // unnoticed.
    EXPECT_THAT(labels(set), ElementsAre("a", "a#2", "a/c", "e"));
}

// Disabling and re-enabling a counts as a new entry, so it moves behind b in by_entry, while the
// hierarchy-ordered set puts it back in front.
TEST_F(Sets, EntryOrderIsTheOrderOfEntering) {
    ComponentSet<Tracked> by_entry{world, ComponentSetOrder::entry};
    Tracked& a = add(world.create("A"), "a");
    add(world.create("B"), "b");
    a.set_enabled(false);
    a.set_enabled(true);
    EXPECT_THAT(labels(by_entry), ElementsAre("b", "a"));
    EXPECT_THAT(labels(set), ElementsAre("a", "b"));
}

TEST_F(Sets, ChangesDuringAWalkApplyToTheRestOfItAsDocumented) {
    GameObject& a = world.create("A");
    GameObject& b = world.create("B");
    GameObject& c = world.create("C");
    GameObject& d = world.create("D");
    GameObject& e = world.create("E");
    add(a, "a");
    add(b, "b");
    Tracked& on_c = add(c, "c");
    add(d, "d");
    Tracked& on_e = add(e, "e");
    on_e.set_enabled(false);

    Names visited, nested;
    set.for_each([&](Tracked& t) {
        visited.push_back(t.label);
        if (t.label == "a") {
            on_c.set_enabled(false);  // leaves: not visited
            on_e.set_enabled(true);   // enters: not visited by this walk
            world.destroy(d);         // still a member until the end of the frame
        }
        // This walk starts after e entered, so it visits e although the outer walk, already under
        // way, does not.
        if (t.label == "b") nested = labels(set);
    });
    EXPECT_THAT(visited, ElementsAre("a", "b", "d"));
    EXPECT_THAT(nested, ElementsAre("a", "b", "d", "e")) << "outer order, then the ones that entered since";
    EXPECT_THAT(labels(set), ElementsAre("a", "b", "d", "e"));
    frame();
    EXPECT_THAT(labels(set), ElementsAre("a", "b", "e"));

    // A member destroying itself and another during the walk: both still visited this frame.
    visited.clear();
    set.for_each([&](Tracked& t) {
        visited.push_back(t.label);
        if (t.label == "a") {
            world.destroy(a);
            world.destroy(e);
        }
    });
    EXPECT_THAT(visited, ElementsAre("a", "b", "e"));
    frame();
    EXPECT_THAT(labels(set), ElementsAre("b"));
}

// The brief set ends while t is still its member, so the later disable, enable and destroy must
// work without reaching it. The fixture's set tracks t throughout and ends up empty.
TEST_F(Sets, SetThatEndsFirstLeavesItsFormerMembersAlone) {
    GameObject& object = world.create("Object");
    Tracked& t = add(object, "t");
    {
        ComponentSet<Tracked> brief{world};
        EXPECT_TRUE(brief.contains(t));
    }
    t.set_enabled(false);
    t.set_enabled(true);
    world.destroy(object);
    frame();
    EXPECT_TRUE(set.empty());
}

}  // namespace
}  // namespace rg::test
