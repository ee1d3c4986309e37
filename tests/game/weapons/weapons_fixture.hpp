#pragma once
// Small scenes for the weapons' behaviours: the game harness (shipped content read in place
// unless a test asks for a scratch copy), frames of one fixed step (1/50 s), and what the
// tests read back: live copies of an object counted by name, and a receiver of the enemies'
// death messages that adds nothing else.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/enemies/message_names.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

/// Counts the deaths sent to its object by name, as a zombie would receive them.
class DeathReceiver : public rg::Behaviour {
public:
    int kills = 0;
    int grenadeKills = 0;
    void Kill() { ++kills; }
    void KillGrenade() { ++grenadeKills; }
    static void describe(rg::TypeBuilder<DeathReceiver>& t) {
        t.method(msg::Kill, &DeathReceiver::Kill);
        t.method(msg::KillGrenade, &DeathReceiver::KillGrenade);
    }
};

class WeaponsHarness : public GameHarness {
public:
    static constexpr double kFrame = 0.02;

    explicit WeaponsHarness(HarnessOptions options = {.frame_seconds = kFrame}) : GameHarness(std::move(options)) {
        engine.types().add<DeathReceiver>("DeathReceiver");
    }

    /// Live objects named `name` anywhere in the world (not those on their way out).
    int live(std::string_view name) const {
        int n = 0;
        for (std::size_t i = 0; i < world().root_count(); ++i) n += live_below(world().root(i), name);
        return n;
    }

    /// The live root objects named `name`, in creation order.
    std::vector<rg::GameObject*> roots_named(std::string_view name) const {
        std::vector<rg::GameObject*> found;
        for (std::size_t i = 0; i < world().root_count(); ++i)
            if (rg::GameObject& root = world().root(i); root.name() == name && !root.destroy_pending())
                found.push_back(&root);
        return found;
    }

private:
    static int live_below(const rg::GameObject& object, std::string_view name) {
        if (object.destroy_pending()) return 0;
        int n = object.name() == name ? 1 : 0;
        for (std::size_t i = 0; i < object.child_count(); ++i) n += live_below(object.child(i), name);
        return n;
    }
};

class WeaponsFixture : public ::testing::Test, public WeaponsHarness {
protected:
    explicit WeaponsFixture(HarnessOptions options = {.frame_seconds = kFrame}) : WeaponsHarness(std::move(options)) {}
};

}  // namespace game::test
