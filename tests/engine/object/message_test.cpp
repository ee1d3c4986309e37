/*
 * Checks messages sent by plain string name: who receives them, in what order and with which
 * argument. A send looks for handlers under that name on the behaviours of the target, of its
 * ancestors or of its descendants, and returns how many ran. Receivers write to one list shared
 * through the fixture, so the order across several objects can be compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;


class Receiver : public Behaviour {
public:
    // Points to the fixture's list. The handlers use it without a check, so it has to be set
    // before a message is sent.
    std::vector<std::string>* calls = nullptr;
    void Kill() { calls->push_back(game_object().name() + ".Kill"); }
    // Cuts the amount to a whole number for the record, so 12.5 is written as 12.
    void Damage(float amount) { calls->push_back(game_object().name() + ".Damage " + std::to_string(int(amount))); }
    void Notify(GameObject* who) { calls->push_back(game_object().name() + ".Notify " + (who ? who->name() : "none")); }
    static void describe(TypeBuilder<Receiver>& t) {
        t.method("Kill", &Receiver::Kill);
        t.method("Damage", &Receiver::Damage);
        t.method("Notify", &Receiver::Notify);
    }
};

/// Same message name, registered through a base description.
class SpecialReceiver : public Receiver {
public:
    // Takes over the handlers that Receiver describes; without this line the class would declare
    // none for itself.
    static void describe(TypeBuilder<SpecialReceiver>& t) { t.inherit<Receiver>(); }
};

struct Messages : ::testing::Test {
    std::vector<std::string> calls;
    Engine engine;
    World& world = engine.world();
    void SetUp() override {
        engine.types().add<Receiver>("Receiver");
        engine.types().add<SpecialReceiver>("SpecialReceiver");
    }
    // Adds a receiver already connected to the shared list. A test that adds a SpecialReceiver has
    // to make that connection itself.
    Receiver& receiver(GameObject& o) {
        auto& r = o.add<Receiver>();
        r.calls = &calls;
        return r;
    }
};

// Three behaviours answer: an enabled one, a disabled one and one whose handler is inherited. The
// enabled flag governs frame hooks and does not hold back messages.
TEST_F(Messages, ReachEveryDeclaringBehaviourOnTheObjectEnabledOrNot) {
    GameObject& zombie = world.create("Zombie");
    receiver(zombie);
    receiver(zombie).set_enabled(false);
    auto& special = zombie.add<SpecialReceiver>();
    special.calls = &calls;
    EXPECT_EQ(send_message(zombie, "Kill"), 3);
    EXPECT_THAT(calls, ElementsAre("Zombie.Kill", "Zombie.Kill", "Zombie.Kill"));
}

TEST_F(Messages, MissingReceiverIsNotAnError) {
    GameObject& rock = world.create("Rock");
    EXPECT_EQ(send_message(rock, "Kill"), 0);
    EXPECT_EQ(send_message_upwards(rock, "Kill"), 0);
    EXPECT_EQ(engine.log().lines().size(), 0u);
}

// Body has no receiver, and the walk carries on past it in both directions. Upwards starts with
// the object itself, broadcast with the root of the subtree.
TEST_F(Messages, UpwardsGoesFromTheObjectThroughEachAncestor) {
    GameObject& zombie = world.create("Zombie");
    GameObject& body = world.create("Body", &zombie);
    GameObject& head = world.create("Head", &body);
    receiver(zombie);
    receiver(head);
    EXPECT_EQ(send_message_upwards(head, "Kill"), 2);
    EXPECT_THAT(calls, ElementsAre("Head.Kill", "Zombie.Kill"));
    calls.clear();
    EXPECT_EQ(broadcast_message(zombie, "Kill"), 2);
    EXPECT_THAT(calls, ElementsAre("Zombie.Kill", "Head.Kill"));
}

TEST_F(Messages, ArgumentsConvertBetweenNumbersAndMismatchesAreLoggedOnce) {
    GameObject& zombie = world.create("Zombie");
    GameObject& caller = world.create("Trigger");
    receiver(zombie);
    // An int is converted for the float handler when sent by string, whereas a string, further
    // down, cannot be converted and is refused with a log line.
    send_message(zombie, "Damage", 40);
    send_message(zombie, "Damage", 12.5f);
    send_message(zombie, "Notify", &caller);
    // Leaving out the argument still calls a handler that takes a pointer, which then gets null.
    send_message(zombie, "Notify");
    EXPECT_EQ(send_message(zombie, "Damage", std::string("lots")), 0);
    EXPECT_THAT(calls, ElementsAre("Zombie.Damage 40", "Zombie.Damage 12", "Zombie.Notify Trigger", "Zombie.Notify none"));
    EXPECT_THAT(engine.log().texts(), ElementsAre("Message 'Damage' to Receiver on 'Zombie': the argument has the wrong type"));
}

TEST_F(Messages, InactiveObjectsReceiveNothing) {
    GameObject& zombie = world.create("Zombie");
    receiver(zombie);
    // Unlike a disabled behaviour, an inactive object is passed over entirely.
    zombie.set_active(false);
    EXPECT_EQ(send_message(zombie, "Kill"), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Messages, NoArgumentHandlerIgnoresAGivenArgument) {
    GameObject& zombie = world.create("Zombie");
    receiver(zombie);
    EXPECT_EQ(send_message(zombie, "Kill", 3), 1);
}

}  // namespace
}  // namespace rg::test
