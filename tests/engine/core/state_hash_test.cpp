/*
 * Builds small worlds and compares their state hashes: equal set-ups must agree, and each single
 * change to objects, random numbers or registered game values must give a different hash. It also
 * checks that signed zeros hash alike and how a hash is written as text.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/state_hash.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/random/random.hpp"

namespace rg {
namespace {

struct Counter {
    int health = 100;
};

// A small world: a rig with a child, and a counter the "game" registers.
void build(Engine& engine) {
    GameObject& rig = engine.world().create("Rig");
    engine.world().create("Gun", &rig).transform().set_local_position({0.1f, -0.2f, 0.5f});
    // The function reads the counter each time a hash is taken, not when it is registered, so a
    // later change to health reaches the hash.
    engine.shared<StateHashContributions>().add(
        "health", [](Engine& e, StateHasher& h) { h.add(e.shared<Counter>().health); });
}

TEST(StateHash, TheSameStateGivesTheSameHashAndEachPartOfTheStateCounts) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> change;
    };
    const Case cases[] = {
        {"a moved child", [](Engine& e) { e.world().find("Rig/Gun")->transform().set_local_position({0.1f, -0.2f, 0.51f}); }},
        {"a turned root", [](Engine& e) { e.world().find("Rig")->transform().set_local_rotation(glm::quat(glm::vec3(0, 0.01f, 0))); }},
        {"a scaled child", [](Engine& e) { e.world().find("Rig/Gun")->transform().set_local_scale({1, 2, 1}); }},
        {"a switched-off object", [](Engine& e) { e.world().find("Rig/Gun")->set_active(false); }},
        {"a renamed object", [](Engine& e) { e.world().find("Rig/Gun")->set_name("Gun2"); }},
        {"one more object", [](Engine& e) { e.world().create("Zombie"); }},
        {"a random number drawn", [](Engine& e) { e.random().next_u32(); }},
        {"another seed", [](Engine& e) { e.random().reseed(2); }},
        {"the game's health", [](Engine& e) { e.shared<Counter>().health = 99; }},
    };
    Engine reference;
    build(reference);
    const std::uint64_t base = hash_state(reference);
    for (const Case& c : cases) {
        // A new engine for each case keeps the changes apart. Its hash is compared with the base
        // before the change too, so a difference afterwards can only come from that one change.
        Engine engine;
        build(engine);
        EXPECT_EQ(hash_state(engine), base) << "built the same way";
        c.change(engine);
        EXPECT_NE(hash_state(engine), base) << c.what;
    }
    // Registering a name again replaces it: a set-up run twice does not count twice.
    build(reference);
    EXPECT_EQ(reference.shared<StateHashContributions>().size(), 1u);
}

TEST(StateHash, NegativeZeroIsZeroAndTheTextIsSixteenHexDigits) {
    StateHasher a, b;
    // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would tell
    // them apart.
    a.add(0.0f);
    b.add(-0.0f);
    EXPECT_EQ(a.value(), b.value());
    // The value starts with a zero byte, which must appear as "00" to keep the text at its full
    // width.
    EXPECT_EQ(hash_text(0x00ab'cdef'0123'4567ULL), "00abcdef01234567");
}

}  // namespace
}  // namespace rg
