// Restarting a level: the HUD hides, the fade plays, and 1.6 s later the same scene loads once,
// whatever else asks for a restart meanwhile.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/image.hpp"

namespace game::test {
namespace {

// Restarts a small level through GameManager and steps the engine's clock to see what has changed
// at given moments. The scene text supplies the things a restart touches: a score text, touch
// controls, an overlay that starts active, and the fade template. Loads are counted from the
// engine log, where the fixture's own load is the first, so one reload brings the count to two.
const std::string restartLevel =
    R"({"name": "Canvas", "children": [{"name": "Score Text", "components": [{"type": "Text"}]},
                                       {"name": "Loading", "active": true}]},
       {"name": "TouchControls", "components": [{"type": "TouchControls"}]},
       {"template": "Prefabs/FadeSequence"},)" +
    manager_object(R"(, "loadingUI": {"object": "Canvas/Loading"})");

struct Restart : CoreFixture {
    void SetUp() override { load_level(restartLevel); }
    std::size_t loads() const { return engine.log().count(levelLoaded); }
    // The flag is read from the engine's shared GameManager state, not from a manager component,
    // so the same check works on both sides of a reload.
    bool reloading() { return engine.shared<GameManager>().reloading; }
};

TEST_F(Restart, CreationFindsTheHudPiecesAndHidesTheLoadingOverlay) {
    EXPECT_EQ(manager()->scoreUI.get(), find_including_inactive("Canvas/Score Text"));
    EXPECT_EQ(manager()->GunUIElements.get(), find_including_inactive("TouchControls"));
    EXPECT_FALSE(find_including_inactive("Canvas/Loading")->active_self());
    EXPECT_FALSE(reloading());
}

TEST_F(Restart, HidesTheHudPlaysTheFadeAndReloadsTheSceneOnce16SecondsLater) {
    rg::GameObject* fade = engine.world().find_with_tag("Fade Sequence");
    ASSERT_NE(fade, nullptr);
    ASSERT_FALSE(fade->get<rg::Animator>()->enabled());
    GameManager* first = manager();

    // Two enemies reaching the President in the same frame.
    first->ReloadLevel();
    first->ReloadLevel();
    EXPECT_TRUE(reloading());
    EXPECT_FALSE(find_including_inactive("Canvas/Score Text")->active_self());
    EXPECT_FALSE(find_including_inactive("TouchControls")->active_self());
    EXPECT_TRUE(fade->get<rg::Animator>()->enabled());
    EXPECT_TRUE(fade->get<rg::AudioSource>()->is_playing());

    // Stops just short of the 1.6 s delay; the 0.1 s step below then crosses it, at 1.65 s.
    step(1.55);
    EXPECT_EQ(loads(), 1u);
    first->ReloadLevel();  // a later request while "reloading" is ignored too
    step(0.1);
    EXPECT_EQ(loads(), 2u);
    // Long enough to expose a stray second load: had the request at 1.55 s been queued, it would
    // have fired at about 3.15 s, and this step runs to 4.65 s.
    step(3.0);
    EXPECT_EQ(loads(), 2u) << "exactly one reload";

    ASSERT_NE(manager(), nullptr);
    EXPECT_FALSE(reloading()) << "the next scene's manager clears the flag";
    EXPECT_TRUE(find_including_inactive("Canvas/Score Text")->active_self()) << "the new copy of the scene starts over";
    EXPECT_FALSE(engine.world().find_with_tag("Fade Sequence")->get<rg::Animator>()->enabled());
}

TEST_F(Restart, TheFadeImageTurnsBlackOverOneAndAHalfSeconds) {
    manager()->ReloadLevel();
    auto* black = engine.world().find_with_tag("Fade Sequence")->transform().find("Black")->game_object().get<rg::Image>();
    ASSERT_NE(black, nullptr);
    step(0.75);
    EXPECT_NEAR(black->color.a, 0.5f, 0.05f);
    // Now at 1.55 s: past the 1.5 s fade but before the reload at 1.6 s, so the image pointer
    // still belongs to the current scene.
    step(0.8);
    EXPECT_FLOAT_EQ(black->color.a, 1.0f);
}

TEST_F(Restart, AfterTheLevelIsMarkedEndingARestartIsIgnored) {
    manager()->ShowReloadingUI();
    EXPECT_TRUE(find_including_inactive("Canvas/Loading")->active_self());
    manager()->ReloadLevel();
    EXPECT_TRUE(find_including_inactive("Canvas/Score Text")->active_self());
    step(2.0);
    EXPECT_EQ(loads(), 1u);
}

TEST_F(Restart, WithoutAFadeObjectTheLevelStillReloads) {
    load_level(manager_object());
    // Drops the loads logged so far, so the single one expected below is the reload itself.
    engine.log().clear();
    manager()->ReloadLevel();
    step(1.7);
    EXPECT_EQ(loads(), 1u);
}

TEST_F(Restart, LoadWinLoadsTheFarewellSceneByName) {
    GameManager::LoadWin(engine);
    frame();
    EXPECT_EQ(scenes().active_name(), "Game Win");
}

}  // namespace
}  // namespace game::test
