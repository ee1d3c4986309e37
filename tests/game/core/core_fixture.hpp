#pragma once
// A level to drive frame by frame: the game's content copied into a scratch folder, with the
// test's own mission scene written as scenes/level1 (build index 1, scene name "Mission 1").
// Frames are 1/64 s, so game times add up exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../engine/content/content_test_support.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui_assets.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/weapon_carousel.hpp"
#include "game/register_game_types.hpp"
#include "game/weapons/weapon_system.hpp"

namespace game::test {

/// What the test behaviours below saw, kept by the engine so scene objects can reach it.
struct Seen {
    std::vector<int> waypoints;
    std::vector<std::string> carouselCalls;
};

/// Subscribes to the waypoint-change event at the level start, as a waypoint trigger does.
class WaypointRecorder : public rg::Behaviour {
public:
    void start() override {
        if (GameManager* manager = GameManager::GetStaticGameManager(engine()))
            manager->SubscribeToWayPointChange(
                [this](rg::GameObject*, int i) { engine().shared<Seen>().waypoints.push_back(i); });
    }
};

/// A weapon with set round counts.
class FakeGun : public WeaponSystem {
public:
    int inClip = 0;
    int total = 0;
    int GetRoundsInClip() override { return inClip; }
    int GetTotalRounds() override { return total; }
    void PullTrigger() override {}
    void Reload() override {}
    void ReleaseTrigger() override {}
};

/// A carousel that notes what it was asked and answers with set icons.
class FakeCarousel : public rg::Behaviour, public WeaponCarousel {
public:
    std::string nextSprite;
    std::string currentSprite = "ui/guns/current";
    std::string gunName = "Bullpup Rifle";

    void NextGun() override { note("NextGun"); }
    void PreviousGun() override { note("PreviousGun"); }
    void UnlockNextGun() override { note("UnlockNextGun"); }
    void UnlockGunsUntilGun(int index) override { note("UnlockGunsUntilGun " + std::to_string(index)); }
    void SelectBestGun() override { note("SelectBestGun"); }
    rg::SpriteRef GetNextGunSprite() override { return rg::SpriteRef::named(nextSprite); }
    rg::SpriteRef CurrentGunSprite() override { return rg::SpriteRef::named(currentSprite); }
    std::string GunName() override { return gunName; }
    void ReloadGun() override { note("ReloadGun"); }

    static void describe(rg::TypeBuilder<FakeCarousel>& t) { t.field("nextSprite", &FakeCarousel::nextSprite); }

private:
    void note(std::string call) { engine().shared<Seen>().carouselCalls.push_back(std::move(call)); }
};

struct CoreFixture : ::testing::Test {
    static constexpr double frameTime = 1.0 / 64.0;
    static constexpr const char* levelLoaded = "Loaded scene 'Mission 1' (index 1)";

    rg::test::ContentFolder folder;
    rg::Engine engine;
    rg::SceneManager* scenes = nullptr;

    CoreFixture() {
        std::filesystem::copy(RG_TEST_CONTENT_DIR, folder.root(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        folder.write("scenes/build.json", R"({"scenes": ["scenes/menu", "scenes/level1", "scenes/game_win"]})");
        rg::install_engine_services(engine, {.content_root = folder.root()});
        game::register_game_types(engine.types());
        engine.types().add<WaypointRecorder>("WaypointRecorder");
        engine.types().add<FakeGun>("FakeGun");
        engine.types().add<FakeCarousel>("FakeCarousel");
        scenes = engine.system<rg::SceneManager>();
    }

    /// Writes the mission scene from its root objects (JSON text) and loads it (one frame).
    void load_level(const std::string& objects) {
        folder.write("scenes/level1.json", R"({"scene": "Mission 1", "objects": [)" + objects + "]}");
        scenes->load(1);
        frame();
        ASSERT_EQ(scenes->active_name(), "Mission 1") << testing::PrintToString(engine.log().texts());
    }

    void frame() { engine.run_frame(frameTime); }
    /// Runs whole frames for `seconds` of game time.
    void run_for(double seconds) { engine.run_frames(static_cast<int>(std::lround(seconds / frameTime)), frameTime); }

    GameManager* manager() { return GameManager::GetStaticGameManager(engine); }
    Seen& seen() { return engine.shared<Seen>(); }
    /// An object by path from a root ("Canvas/Score Text"), active or not; nullptr if none.
    rg::GameObject* object(std::string_view path) {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        rg::World& world = engine.world();
        for (std::size_t i = 0; i < world.root_count(); ++i) {
            rg::GameObject& root = world.root(i);
            if (root.destroy_pending() || root.name() != first) continue;
            if (slash == std::string_view::npos) return &root;
            if (rg::Transform* t = root.transform().find(path.substr(slash + 1))) return &t->game_object();
        }
        return nullptr;
    }
};

/// The manager object of a level, with extra GameManager fields (JSON members, comma first).
inline std::string manager_object(const std::string& fields = "") {
    return R"({"name": "#GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "level": 1)" +
           fields + "}]}";
}

}  // namespace game::test
