#pragma once
// A level to drive frame by frame: the game's content copied into a scratch folder, with the
// test's own mission scene written as scenes/level1 (build index 1, scene name "Mission 1").
// Frames are 1/64 s, so game times add up exactly. Look-ups here use find_including_inactive:
// the level's HUD pieces start switched off.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui_assets.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/weapon_carousel.hpp"
#include "game/weapons/weapon_system.hpp"
#include "support/game_fixture.hpp"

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

struct CoreFixture : GameFixture {
    static constexpr double frameTime = 1.0 / 64.0;
    static constexpr const char* levelLoaded = "Loaded scene 'Mission 1' (index 1)";

    CoreFixture()
        : GameFixture({.frame_seconds = frameTime,
                       .content = ContentSource::scratch,
                       .build_list = {"scenes/menu", "scenes/level1", "scenes/game_win"}}) {
        engine.types().add<WaypointRecorder>("WaypointRecorder");
        engine.types().add<FakeGun>("FakeGun");
        engine.types().add<FakeCarousel>("FakeCarousel");
    }

    /// Writes the mission scene from its root objects (JSON text) and loads it (one frame).
    void load_level(const std::string& objects) {
        write_content("scenes/level1.json", R"({"scene": "Mission 1", "objects": [)" + objects + "]}");
        load_scene(1);
        ASSERT_EQ(scenes().active_name(), "Mission 1") << testing::PrintToString(engine.log().texts());
    }

    GameManager* manager() { return GameManager::GetStaticGameManager(engine); }
    Seen& seen() { return engine.shared<Seen>(); }
};

/// The manager object of a level, with extra GameManager fields (JSON members, comma first).
inline std::string manager_object(const std::string& fields = "") {
    return R"({"name": "#GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "level": 1)" +
           fields + "}]}";
}

}  // namespace game::test
