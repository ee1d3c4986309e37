// Finding systems and class-wide values: per engine, by the type they were made as, and for
// as long as the engine lives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "support/hook_recorder.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

// A system that says who it is and, when it goes, writes what it could still reach.
template <int N>
class Probe : public EngineSystem {
public:
    explicit Probe(std::string name = {}, Journal* journal = nullptr) : name(std::move(name)), journal(journal) {}
    ~Probe() override {
        if (journal) journal->push_back(name + ".gone");
    }
    std::string name;
    Journal* journal;
};
class Derived : public Probe<0> {};

TEST(EngineSystems, EachEngineFindsOnlyTheSystemsAddedToIt) {
    // Types are first asked for in a different order in each engine; numbering is global.
    Engine a;
    EXPECT_EQ(a.system<Probe<2>>(), nullptr);
    Probe<1>& a1 = a.add_system<Probe<1>>("a1");
    Probe<2>& a2 = a.add_system<Probe<2>>("a2");
    Engine b;
    Probe<3>& b3 = b.add_system<Probe<3>>("b3");
    Probe<2>& b2 = b.add_system<Probe<2>>("b2");

    EXPECT_EQ(a.system<Probe<1>>(), &a1);
    EXPECT_EQ(a.system<Probe<2>>(), &a2);
    EXPECT_EQ(a.system<Probe<3>>(), nullptr);
    EXPECT_EQ(b.system<Probe<1>>(), nullptr);
    EXPECT_EQ(b.system<Probe<2>>(), &b2);
    EXPECT_EQ(b.system<Probe<3>>(), &b3);
    {
        Engine fresh;
        EXPECT_EQ(fresh.system<Probe<2>>(), nullptr);
    }
    EXPECT_EQ(a.system<Probe<2>>(), &a2);
}

TEST(EngineSystems, TheFirstOfATypeIsKeptAndASystemIsFoundByTheTypeItWasAddedAs) {
    Engine engine;
    Probe<0>& first = engine.add_system<Probe<0>>("first");
    engine.add_system<Probe<0>>("second");
    Derived& derived = engine.add_system<Derived>();
    EXPECT_EQ(engine.system<Probe<0>>(), &first);
    EXPECT_EQ(engine.system<Derived>(), &derived);
    ASSERT_EQ(engine.systems().size(), 3u);  // both of a type still take part in the frame
}

TEST(EngineSystems, ObjectsGoBeforeSystemsAndSystemsInTheOrderTheyWereAdded) {
    Journal journal;
    {
        Engine engine;
        engine.add_system<Probe<1>>("one", &journal);
        engine.add_system<Probe<2>>("two", &journal);
        HookRecorder& recorder = record(engine.world().create("Keeper"), journal, "keeper");
        // A component keeps the pointer from its awake on; it still holds at on_destroy.
        Probe<2>* kept = engine.system<Probe<2>>();
        recorder.on_hook = [&journal, kept](HookRecorder& self, const std::string& hook) {
            if (hook == "on_destroy")
                journal.push_back(self.engine().system<Probe<2>>() == kept ? "system still there" : "system gone");
        };
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("keeper.on_disable", "keeper.on_destroy", "system still there", "one.gone",
                                     "two.gone"));
}

template <int N>
struct Value {
    int n = N;
};

template <int... N>
void make_values(Engine& engine, std::integer_sequence<int, N...>) {
    (engine.shared<Value<N + 100>>(), ...);
}

TEST(EngineSharedValues, AValueStaysWhereItWasWhileMoreAreMadeAndIsPerEngine) {
    Engine a;
    Value<1>& one = a.shared<Value<1>>();
    one.n = 11;
    make_values(a, std::make_integer_sequence<int, 64>{});
    EXPECT_EQ(&a.shared<Value<1>>(), &one);
    EXPECT_EQ(a.shared<Value<1>>().n, 11);
    EXPECT_EQ(a.shared<Value<163>>().n, 163);

    Engine b;
    EXPECT_EQ(b.shared<Value<1>>().n, 1);
    EXPECT_NE(&b.shared<Value<1>>(), &one);
}

// A class-wide value that notes when it goes, and whether an object's on_destroy found it.
struct Noting {
    Journal* journal = nullptr;
    std::string name;
    ~Noting() {
        if (journal) journal->push_back(name + ".gone");
    }
};
template <int N>
struct NotingValue : Noting {};

TEST(EngineSharedValues, ValuesOutliveObjectsAndSystemsAndGoNewestFirst) {
    Journal journal;
    {
        Engine engine;
        engine.add_system<Probe<1>>("system", &journal);
        engine.shared<NotingValue<1>>() = {{&journal, "older"}};
        engine.shared<NotingValue<2>>() = {{&journal, "newer"}};
        HookRecorder& recorder = record(engine.world().create("Reader"), journal, "reader");
        recorder.on_hook = [&journal](HookRecorder& self, const std::string& hook) {
            if (hook == "on_destroy") journal.push_back("reads " + self.engine().shared<NotingValue<1>>().name);
        };
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("reader.on_disable", "reader.on_destroy", "reads older", "system.gone",
                                     "newer.gone", "older.gone"));
}

}  // namespace
}  // namespace rg::test
