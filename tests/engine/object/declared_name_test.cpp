// Declared message and routine names: typed sends reach their handlers with the argument the
// declaration names, by the id worked out when the declaration was compiled; string sends
// from content reach the same handlers.

#include <functional>
#include <type_traits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

class Target;

namespace msg {
// MessageName<> carries no argument type, so a send of this name with an argument does not
// compile; the static_asserts below hold it to that.
inline constexpr MessageName<> Kill{"Kill"};
inline constexpr MessageName<int> SetLife{"SetLife"};
inline constexpr MessageName<float> Damage{"Damage"};
inline constexpr MessageName<bool> SetArmed{"SetArmed"};
inline constexpr MessageName<std::string> Say{"Say"};
inline constexpr MessageName<glm::vec3> SetExitPoint{"SetExitPoint"};
// The declaration names a raw GameObject* while the handler below takes a Ref<GameObject>. The two
// types may differ as long as the pointer converts to what the handler takes.
inline constexpr MessageName<GameObject*> NotifyMeOnDisable{"NotifyMeOnDisable"};
// A pointer to a type that is merely declared is enough here, which is why the forward declaration
// of Target stands above this namespace.
inline constexpr MessageName<Target*> Aim{"Aim"};
inline constexpr MessageName<> Ping{"Ping"};
inline constexpr RoutineName<> Frames{"Frames"};
inline constexpr RoutineName<int> Count{"Count"};
}  // namespace msg

// Has no handlers of its own. It serves as the pointer argument of Aim and as a component that
// answers no message.
class Target : public Behaviour {};

/// One handler per argument kind; each records what it was given.
class Listener : public Behaviour {
public:
    // Entries are appended in call order, so the tests can compare both which handlers ran and in
    // what sequence.
    std::vector<std::string> calls;
    void Kill() { calls.push_back("Kill"); }
    void SetLife(int n) { calls.push_back("SetLife " + std::to_string(n)); }
    void Damage(float f) { calls.push_back("Damage " + std::to_string(f)); }
    void SetArmed(bool b) { calls.push_back(std::string("SetArmed ") + (b ? "true" : "false")); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void SetExitPoint(glm::vec3 p) { calls.push_back("SetExitPoint " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," + std::to_string(int(p.z))); }
    // A null pointer sent under this name arrives as an empty Ref, and the handler then records
    // "none" instead of reading a name.
    void NotifyMeOnDisable(Ref<GameObject> who) { calls.push_back("NotifyMeOnDisable " + (who ? who->name() : "none")); }
    void Aim(Target* t) { calls.push_back("Aim " + (t ? t->game_object().name() : "none")); }
    // Records the frame number, so a delayed call shows in which frame it fired and not merely
    // that it did.
    void Ping() { calls.push_back("Ping@" + std::to_string(engine().time().frame_count())); }
    // Starting it runs the body to the first wait, so "f0" is recorded inside start_routine; "f1"
    // and "f2" follow one frame apart, and the routine ends with "f2".
    Routine Frames() {
        calls.push_back("f0");
        co_await next_frame();
        calls.push_back("f1");
        co_await next_frame();
        calls.push_back("f2");
    }
    // Records before it waits, so the first entry appears at the start and a further one per
    // frame: Count(5) gives "count 0" at once and "count 1" a frame later. With n of zero it
    // records nothing.
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            calls.push_back("count " + std::to_string(i));
            co_await next_frame();
        }
    }
    // Ties each declared name to its member function. Methods and routines are registered through
    // separate calls and looked up through separate functions, so a coroutine belongs under
    // routine and not under method.
    static void describe(TypeBuilder<Listener>& t) {
        t.method(msg::Kill, &Listener::Kill);
        t.method(msg::SetLife, &Listener::SetLife);
        t.method(msg::Damage, &Listener::Damage);
        t.method(msg::SetArmed, &Listener::SetArmed);
        t.method(msg::Say, &Listener::Say);
        t.method(msg::SetExitPoint, &Listener::SetExitPoint);
        t.method(msg::NotifyMeOnDisable, &Listener::NotifyMeOnDisable);
        t.method(msg::Aim, &Listener::Aim);
        t.method(msg::Ping, &Listener::Ping);
        t.routine(msg::Frames, &Listener::Frames);
        t.routine(msg::Count, &Listener::Count);
    }
};

// A send must match the declaration: the wrong argument, a narrowing one, or a missing one
// does not compile.
template <class... Args>
constexpr bool sends = requires(GameObject& o, Args&&... args) { send_message(o, std::forward<Args>(args)...); };
// `sends` is true exactly when the send_message call inside its requires expression is well
// formed. That turns a rejected send into a false value that can be asserted, where writing the
// bad call directly would stop the build.
static_assert(sends<const MessageName<>&>);
static_assert(!sends<const MessageName<>&, int>);
static_assert(sends<const MessageName<int>&, int>);
static_assert(!sends<const MessageName<int>&>);
// float to int and int to bool are conversions the language allows in an ordinary call, so these
// asserts hold only because the typed overloads refuse them on purpose.
static_assert(!sends<const MessageName<int>&, float>);
static_assert(!sends<const MessageName<int>&, std::string>);
static_assert(!sends<const MessageName<bool>&, int>);
static_assert(!sends<const MessageName<GameObject*>&, int>);
// Both are pointers to behaviours, but neither class derives from the other, so a Listener* cannot
// stand in for a Target*.
static_assert(!sends<const MessageName<Target*>&, Listener*>);
// Matching the declaration does not mean the identical type: a string literal converts to
// std::string without loss and is accepted, which the "hello" case below relies on.
static_assert(sends<const MessageName<std::string>&, const char*>);
// The id is the text's, worked out at compile time: one table for declared and string names.
static_assert(msg::Kill.id() == name_id("Kill"));
static_assert(msg::Kill.id() != msg::Ping.id());
// The pointer type is kept as declared, even though Target was incomplete at the point where Aim
// was defined.
static_assert(std::is_same_v<decltype(msg::Aim)::argument_type, Target*>);

// Gives each test its own engine and world, so log lines, frame counts and objects start afresh.
// `engine` must stay declared before `world`, because the reference is initialised from it.
struct DeclaredNames : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    // Registers the types before the test body runs, since sends and lookups depend on the
    // handlers that Listener::describe lists.
    void SetUp() override {
        engine.types().add<Target>("Target");
        engine.types().add<Listener>("Listener");
    }
};

// Runs one send per argument kind through the typed overloads and compares the handler's own
// record of what arrived. Pointer arguments are tried both set and null.
TEST_F(DeclaredNames, ADeclaredSendReachesTheHandlerWithItsArgumentOfEachKind) {
    GameObject& trigger = world.create("Trigger");
    Target& target = world.create("Target").add<Target>();
    // Wrapping the send in a function lets calls with different argument types share one table;
    // `received` is the exact text the handler should record.
    struct Case {
        std::function<int(GameObject&)> send;
        std::string received;
    };
    // The expected texts follow the handlers' formatting: std::to_string prints a float with six
    // decimals, so 12.5f becomes "12.500000", while the vector's components are cut to int first
    // and read "1,2,3".
    const std::vector<Case> cases{
        {[](GameObject& o) { return send_message(o, msg::Kill); }, "Kill"},
        {[](GameObject& o) { return send_message(o, msg::SetLife, 3); }, "SetLife 3"},
        {[](GameObject& o) { return send_message(o, msg::Damage, 12.5f); }, "Damage 12.500000"},
        {[](GameObject& o) { return send_message(o, msg::SetArmed, true); }, "SetArmed true"},
        {[](GameObject& o) { return send_message(o, msg::Say, "hello"); }, "Say hello"},
        {[](GameObject& o) { return send_message(o, msg::SetExitPoint, glm::vec3(1, 2, 3)); }, "SetExitPoint 1,2,3"},
        {[&](GameObject& o) { return send_message(o, msg::NotifyMeOnDisable, &trigger); }, "NotifyMeOnDisable Trigger"},
        {[](GameObject& o) { return send_message(o, msg::NotifyMeOnDisable, nullptr); }, "NotifyMeOnDisable none"},
        {[&](GameObject& o) { return send_message(o, msg::Aim, &target); }, "Aim Target"},
        {[](GameObject& o) { return send_message(o, msg::Aim, nullptr); }, "Aim none"},
    };
    // A new object and listener per case keeps `calls` down to that case's single entry, and a
    // failure message names the case through `received`.
    for (const Case& c : cases) {
        GameObject& zombie = world.create("Zombie");
        Listener& listener = zombie.add<Listener>();
        EXPECT_EQ(c.send(zombie), 1) << c.received;
        EXPECT_THAT(listener.calls, ElementsAre(c.received));
    }
    // A mismatched argument would have left a line in the log, so an empty log shows that all the
    // sends were accepted as well as counted.
    EXPECT_TRUE(engine.log().lines().empty());
}

// The send upwards starts at Head and reaches Zombie, the broadcast starts at Zombie and reaches
// Head. Both return 2, the number of handlers that ran, and both listeners end with the same two
// entries.
TEST_F(DeclaredNames, UpwardsAndBroadcastFormsTakeDeclaredNames) {
    GameObject& zombie = world.create("Zombie");
    GameObject& head = world.create("Head", &zombie);
    Listener& body = zombie.add<Listener>();
    Listener& top = head.add<Listener>();
    EXPECT_EQ(send_message_upwards(head, msg::SetLife, 2), 2);
    EXPECT_EQ(broadcast_message(zombie, msg::Kill), 2);
    EXPECT_THAT(body.calls, ElementsAre("SetLife 2", "Kill"));
    EXPECT_THAT(top.calls, ElementsAre("SetLife 2", "Kill"));
}

TEST_F(DeclaredNames, AStringSendFromContentReachesTheHandlerOfADeclaredName) {
    GameObject& zombie = world.create("Zombie");
    Listener& listener = zombie.add<Listener>();
    // Being a run-time string, this goes through the untyped send, where the argument can be
    // checked only when the message is delivered.
    const std::string from_content = "SetLife";  // e.g. a method named in the level editor
    EXPECT_EQ(send_message(zombie, from_content, 4), 1);
    EXPECT_EQ(send_message(zombie, std::string("Kill")), 1);
    // A wrong argument at run time is what it always was: skipped, one log line.
    EXPECT_EQ(send_message(zombie, from_content, std::string("many")), 0);
    // The refused send has left no entry: a handler whose argument does not fit is not called at
    // all, and the return value of 0 agrees with that.
    EXPECT_THAT(listener.calls, ElementsAre("SetLife 4", "Kill"));
    EXPECT_THAT(engine.log().texts(), ElementsAre("Message 'SetLife' to Listener on 'Zombie': the argument has the wrong type"));
}

// The object does have a behaviour, but one that handles neither name. That yields a count of 0
// and no log line, unlike a wrong argument, which is logged.
TEST_F(DeclaredNames, ADeclaredNameNoReceiverHandlesIsNotAnError) {
    GameObject& rock = world.create("Rock");
    rock.add<Target>();
    EXPECT_EQ(send_message(rock, msg::Kill), 0);
    EXPECT_EQ(send_message_upwards(rock, msg::SetLife, 1), 0);
    EXPECT_TRUE(engine.log().lines().empty());
}

// Looks the same handler up by id and by text and compares the addresses, so two equal but
// separate entries would fail. An id that no method has gives a null pointer.
TEST_F(DeclaredNames, TheHandlerIsFoundByTheIdTheDeclarationCarries) {
    const TypeInfo* type = engine.types().find<Listener>();
    ASSERT_NE(type, nullptr);
    const MethodInfo* by_id = type->method(msg::SetLife.id());
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(by_id->name, "SetLife");
    EXPECT_EQ(type->method("SetLife"), by_id);
    EXPECT_EQ(type->routine(msg::Count.id()), type->routine("Count"));
    EXPECT_EQ(type->method(name_id("Nope")), nullptr);
}

TEST_F(DeclaredNames, ADeclaredRoutineStartsStopsAndADeclaredMethodIsInvoked) {
    Listener& listener = world.create("Timer").add<Listener>();
    EXPECT_TRUE(listener.start_routine(msg::Frames));
    EXPECT_TRUE(listener.start_routine(msg::Count, 5));
    // Both routines have already run to their first wait, before any frame has passed.
    EXPECT_THAT(listener.calls, ElementsAre("f0", "count 0"));
    engine.run_frames(1, 0.1);
    // Count has reached "count 1" after one frame and would go on to "count 4"; stopping it by
    // name leaves Frames untouched, which still records "f2" in the next frame.
    listener.stop_routine(msg::Count);
    engine.run_frames(3, 0.1);
    EXPECT_THAT(listener.calls, ElementsAre("f0", "count 0", "f1", "count 1", "f2"));

    listener.calls.clear();
    // Four frames have passed here. With 0.1 s frames a delay of 0.15 s is not over after the
    // fifth (0.1 s) but is after the sixth (0.2 s), hence "Ping@6" below.
    listener.invoke(msg::Ping, 0.15);
    EXPECT_TRUE(listener.is_invoking(msg::Ping));
    engine.run_frames(2, 0.1);
    EXPECT_FALSE(listener.is_invoking(msg::Ping));
    listener.invoke(msg::Ping, 0.15);
    // Cancelled before any frame runs, so the three frames that follow add no second "Ping" entry.
    listener.cancel_invoke(msg::Ping);
    engine.run_frames(3, 0.1);
    EXPECT_THAT(listener.calls, ElementsAre("Ping@6"));
}

// The name passed to start_routine is a label for the running routine and need not match its body:
// Count(9) runs under Frames, and stopping Frames ends it after its first entry.
TEST_F(DeclaredNames, ARoutineMadeInCodeRunsUnderADeclaredNameSoItCanBeStopped) {
    Listener& listener = world.create("Timer").add<Listener>();
    listener.start_routine(msg::Frames, listener.Count(9));
    listener.stop_routine(msg::Frames);
    engine.run_frames(3, 0.1);
    EXPECT_THAT(listener.calls, ElementsAre("count 0"));
}

}  // namespace
}  // namespace rg::test
