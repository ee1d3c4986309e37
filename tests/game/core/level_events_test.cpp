// The level event bus: delivery order, subscriptions that end with their subscriber (before or
// during a delivery), subscribing and publishing from inside a handler.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Something to hang subscriptions on.
class Listener : public rg::Behaviour {};

struct Ping {
    int n = 0;
};
struct Pong {};

// Each test gets its own engine, so no subscription carries over from one test to the next. The
// members must stay in this order: `events` is a reference into the engine and is bound while the
// fixture is being built, so `engine` has to exist first.
struct LevelEventsTest : ::testing::Test {
    rg::Engine engine;
    LevelEvents& events = engine.shared<LevelEvents>();
    std::vector<std::string> heard;

    // Creates an object called `name`, puts it under `parent` when one is given, and returns the
    // behaviour to subscribe with. The name matters later, because note_pings writes it into
    // `heard`.
    Listener& listener(const std::string& name, rg::GameObject* parent = nullptr) {
        rg::GameObject& object = engine.world().create(name);
        if (parent) object.transform().set_parent(&parent->transform());
        return object.add<Listener>();
    }
    /// Subscribes `who` to Ping, noting "<name> <n>" for each one heard.
    void note_pings(Listener& who) {
        // The name is copied into the handler when it subscribes, so the handler never reads `who`
        // again, and `who` may be destroyed long before the engine is. Passing `who` as the
        // subscriber is what ties the subscription to its life. For a listener "b", Ping{1} adds
        // "b 1".
        events.subscribe<Ping>(who, [this, name = who.game_object().name()](const Ping& p) {
            heard.push_back(name + " " + std::to_string(p.n));
        });
    }
    void end_frame() { engine.run_frame(1.0 / 60.0); }
};

TEST_F(LevelEventsTest, HandlersRunInSubscriptionOrderAndOnlyForTheirOwnType) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    // b subscribes first although a was created first, so the expected "b 1", "a 1" can come only
    // from the order of subscription and not from the order of creation.
    note_pings(b);
    note_pings(a);
    events.subscribe<Pong>(a, [this](const Pong&) { heard.push_back("a pong"); });
    events.publish(Ping{1});
    events.publish(Pong{});
    events.publish(Ping{2});
    EXPECT_THAT(heard, ElementsAre("b 1", "a 1", "a pong", "b 2", "a 2"));
    EXPECT_EQ(events.subscriber_count<Ping>(), 2u);
    EXPECT_EQ(events.subscriber_count<WaveEnded>(), 0u) << "a type nobody subscribed to";
}

// --- a subscriber that is gone, or going, before the event ---

struct GoneCase {
    // Serves twice: as the message of a failed check and, with its spaces replaced, as the name of
    // the test.
    const char* name;
    /// Ends the middle listener (or the object holding it) before the event.
    std::function<void(LevelEventsTest&, Listener& middle, rg::GameObject& parent)> end;
};

struct SubscriberGoneBeforeDelivery : LevelEventsTest, ::testing::WithParamInterface<GoneCase> {};

TEST_P(SubscriberGoneBeforeDelivery, IsNotCalledAndTheOthersStillAre) {
    rg::GameObject& parent = engine.world().create("parent");
    Listener& first = listener("first");
    // The middle listener alone sits under `parent`, so destroying the parent takes it along and
    // leaves the other two. Its subscription also lies between theirs, which shows that dropping
    // it disturbs neither neighbour.
    Listener& middle = listener("middle", &parent);
    Listener& last = listener("last");
    note_pings(first);
    note_pings(middle);
    note_pings(last);

    GetParam().end(*this, middle, parent);
    events.publish(Ping{1});
    EXPECT_THAT(heard, ElementsAre("first 1", "last 1")) << GetParam().name;
    // In the first three cases no frame has run since the destroy call, so a subscriber that is
    // merely waiting for destruction has already left the count.
    EXPECT_EQ(events.subscriber_count<Ping>(), 2u) << GetParam().name;
    end_frame();  // the destruction completes; still nobody calls the gone handler
    events.publish(Ping{2});
    EXPECT_THAT(heard, ElementsAre("first 1", "last 1", "first 2", "last 2")) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SubscriberGoneBeforeDelivery,
    ::testing::Values(
        GoneCase{"its behaviour destroyed",
                 [](LevelEventsTest& level, Listener& m, rg::GameObject&) { level.engine.world().destroy(m); }},
        GoneCase{"its object destroyed",
                 [](LevelEventsTest& level, Listener& m, rg::GameObject&) {
                     level.engine.world().destroy(m.game_object());
                 }},
        GoneCase{"its parent destroyed",
                 [](LevelEventsTest& level, Listener&, rg::GameObject& p) { level.engine.world().destroy(p); }},
        GoneCase{"destroyed a frame ago",
                 [](LevelEventsTest& level, Listener& m, rg::GameObject&) {
                     level.engine.world().destroy(m.game_object());
                     // The frame completes the destruction before anything is published, so the
                     // bus meets a subscriber that no longer exists, not one that is marked to go.
                     // `m` must not be used after this call.
                     level.end_frame();
                 }}),
    [](const auto& p) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "its
        // object destroyed" becomes "its_object_destroyed".
        std::string name = p.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(LevelEventsTest, AnInactiveOrDisabledSubscriberStillHears) {
    Listener& off = listener("off");
    Listener& disabled = listener("disabled");
    note_pings(off);
    note_pings(disabled);
    // Deactivating the object and disabling the behaviour are tried on separate listeners, and
    // neither ends the subscription. A handler that should stay quiet while inactive has to check
    // that for itself.
    off.game_object().set_active(false);
    disabled.set_enabled(false);
    events.publish(Ping{1});
    EXPECT_THAT(heard, ElementsAre("off 1", "disabled 1"));
}

// --- changes made by a handler during a delivery ---

TEST_F(LevelEventsTest, ASubscriberDestroyedByAnEarlierHandlerIsNotCalledForThatEvent) {
    Listener& killer = listener("killer");
    Listener& victim = listener("victim");
    // The killer subscribes first, so the victim's turn comes later in the same delivery. For the
    // victim to be skipped, the bus has to look at each subscriber just before calling it, not
    // once when the delivery starts.
    events.subscribe<Ping>(killer, [&](const Ping&) {
        heard.push_back("killer");
        engine.world().destroy(victim.game_object());
    });
    note_pings(victim);
    events.publish(Ping{1});
    EXPECT_THAT(heard, ElementsAre("killer"));
}

TEST_F(LevelEventsTest, AHandlerThatDestroysItsOwnSubscriberFinishesAndIsNotCalledAgain) {
    Listener& once = listener("once");
    Listener& after = listener("after");
    events.subscribe<Ping>(once, [&](const Ping& p) {
        engine.world().destroy(once);
        heard.push_back("once " + std::to_string(p.n));  // still running: the behaviour goes at the frame's end
    });
    note_pings(after);
    events.publish(Ping{1});
    // No frame runs between the two publishes, so the behaviour still exists and is waiting to be
    // destroyed, yet it is already passed over.
    events.publish(Ping{2});
    EXPECT_THAT(heard, ElementsAre("once 1", "after 1", "after 2"));
}

TEST_F(LevelEventsTest, ASubscriptionMadeDuringADeliveryHearsFromTheNextEventOn) {
    Listener& host = listener("host");
    Listener& late = listener("late");
    bool subscribed = false;
    events.subscribe<Ping>(host, [&](const Ping& p) {
        heard.push_back("host " + std::to_string(p.n));
        // Without this flag each further Ping would add one more subscription for `late`.
        if (subscribed) return;
        subscribed = true;
        // Adds to the Ping subscribers while the bus is going through them. The delivery under way
        // must neither break nor reach the newcomer, which is why "late 1" never appears.
        note_pings(late);
    });
    events.publish(Ping{1});
    EXPECT_THAT(heard, ElementsAre("host 1"));
    events.publish(Ping{2});
    EXPECT_THAT(heard, ElementsAre("host 1", "host 2", "late 2"));
}

TEST_F(LevelEventsTest, AnEventPublishedByAHandlerIsDeliveredWholeBeforeTheOuterOneGoesOn) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    events.subscribe<Ping>(a, [&](const Ping& p) {
        heard.push_back("a " + std::to_string(p.n));
        // Only Ping{1} publishes again; without the condition the handler would call itself
        // without end. The inner Ping{2} runs through all the Ping handlers, giving "a 2" and "b
        // 2", before the outer delivery goes on with "b 1". The last handler then publishes Pong,
        // which gives "b pong".
        if (p.n == 1) events.publish(Ping{2});
    });
    note_pings(b);
    events.subscribe<Pong>(b, [&](const Pong&) { heard.push_back("b pong"); });
    events.subscribe<Ping>(a, [&](const Ping& p) {
        if (p.n == 1) events.publish(Pong{});
    });
    events.publish(Ping{1});
    EXPECT_THAT(heard, ElementsAre("a 1", "a 2", "b 2", "b 1", "b pong"));
}

TEST_F(LevelEventsTest, PublishingWithoutSubscribersDoesNothing) {
    // The fixture subscribes nothing by itself, so this is the first the bus hears of either type.
    // Publishing must simply return, with no need to prepare the type beforehand.
    events.publish(LevelReloadStarting{});
    events.publish(WeaponAwarded{3, false});
    EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
}  // namespace game::test
