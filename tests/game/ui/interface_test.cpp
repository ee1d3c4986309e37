// The small interface behaviours: the temporary message's fade steps and its game-time waits,
// the canvas adapter without and with a head-mounted display, the world label's scale, and the
// loading circle, blinking text, fades and key toggles.

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/input/key.hpp"
#include "engine/object/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/device.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/ui/interface_keys.hpp"
#include "game/ui/interface_motions.hpp"
#include "game/ui/world_space_canvas.hpp"
#include "ui_fixture.hpp"

namespace game::test {
namespace {

// The camera is not rotated, and in these scenes it looks along +z. That is why a label at {0, 0,
// 4} counts as depth 4, and why a camera at {0, 1, 0} puts the HUD at {0, 1, 1}.
json camera(glm::vec3 at = {0, 0, 0}) {
    return {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {at.x, at.y, at.z}},
            {"components", json::array({{{"type", "Camera"}}})}};
}

json message(bool active = true) {
    json m = widget("Message", json::array({rect(0.3f, 0.4f, 0.7f, 0.6f), {{"type", "CanvasGroup"}},
                                            {{"type", "Text"}, {"text", "Checkpoint"}}, {{"type", "ShowTempMessageUI"}}}));
    m["active"] = active;
    return json::array({widget("Canvas", json::array({{{"type", "Canvas"}}}), json::array({m}))});
}

class TempMessage : public UiLevel {
protected:
    // Searches inactive objects too, because the message switches itself off when its sequence
    // ends and its alpha is still read after that.
    float alpha() { return find_including_inactive("Canvas/Message")->get<rg::CanvasGroup>()->alpha; }
    // The alpha after each of `frames` frames, each value once, in the order they came.
    std::vector<float> alphas(int frames) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            frame();
            // Compares only with the last value kept, so a run of equal frames collapses into one
            // entry, while a value that came back later would be listed again. The small tolerance
            // keeps rounding noise from adding entries.
            if (seen.empty() || std::abs(seen.back() - alpha()) > 1e-6f) seen.push_back(alpha());
        }
        return seen;
    }
};

TEST_F(TempMessage, FadesInStaysFadesOutInStepsThatNeverReachTheEnds) {
    play(message());
    // Frames of 0.02 s: the fade clock steps 0.1, 0.14, 0.18, 0.22 and stops at 0.26.
    const std::vector<float> seen = alphas(150);
    // The leading 1 is the alpha before the fade in starts. Each fade value is the clock divided
    // by 0.25: 0.1 gives 0.4, 0.14 gives 0.56 and 0.22 gives 0.88. At 0.26 the fade has ended, so
    // 1 is not reached again. The fade out uses one minus the same values, 0.6 down to 0.12, and
    // so never reaches 0.
    const std::vector<float> expected{1.0f, 0.4f, 0.56f, 0.72f, 0.88f, 0.6f, 0.44f, 0.28f, 0.12f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
    // 150 frames of 0.02 s are 3 s, well past the end of the sequence, so the message has already
    // switched itself off.
    EXPECT_FALSE(find_including_inactive("Canvas/Message")->active_self());
    EXPECT_NE(log_text().find("StartSequence FadeIn"), std::string::npos);
}

TEST_F(TempMessage, TheWholeSequenceLastsAbout2Point2SecondsOfGameTime) {
    play(message());
    // The two checks bracket the end of the sequence: still on at 2.1 s, off by 2.3 s. A change to
    // any wait or fade length that moves the total out of that range fails here.
    step(2.1);
    EXPECT_TRUE(find_including_inactive("Canvas/Message")->active_self());
    step(0.2);
    EXPECT_FALSE(find_including_inactive("Canvas/Message")->active_self());
}

TEST_F(TempMessage, ShownWhilePausedWaitsForPlayToResume) {
    // The scale must be zero before the scene starts, otherwise some game time could pass in the
    // first wait and the fade could begin.
    engine.time().set_time_scale(0.0f);
    play(message());
    step(3.0);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_NE(log_text().find("StartSequence"), std::string::npos);
    // The check above would also match the longer fade line, so this one is needed to show that
    // the sequence has started but is still in its first wait.
    EXPECT_EQ(log_text().find("StartSequence FadeIn"), std::string::npos);
    engine.time().set_time_scale(1.0f);
    step(0.5);
    // Half a second of play after the pause reaches the first fade step, 0.1 / 0.25 = 0.4. The 3 s
    // spent paused did not count towards the wait.
    EXPECT_NEAR(alpha(), 0.4f, 1e-5f);
}

TEST_F(TempMessage, SwitchedOnAgainItKeepsItsLastAlphaAndStaysOn) {
    play(message());
    step(2.5);
    find_including_inactive("Canvas/Message")->set_active(true);
    // 3 s is longer than the whole sequence. If switching the object on started the sequence
    // again, the message would be off by now and the check below would fail.
    step(3.0);
    EXPECT_TRUE(find_including_inactive("Canvas/Message")->active_self());
    // 0.12 is the last step of the fade out, left over from the first run. Nothing sets the alpha
    // back to 1 when the object is switched on again.
    EXPECT_NEAR(alpha(), 0.12f, 1e-5f);
}

TEST_F(UiLevel, CanvasAdapterKeepsTheOverlayWithoutADisplayAndFollowsOne) {
    json canvas = widget("HUD", json::array({{{"type", "Canvas"}}, {{"type", "ScreenSpaceCanvas"}}}));
    play(json::array({camera({0, 1, 0}), canvas}));
    auto& c = component<rg::Canvas>("HUD");
    step(0.1);
    EXPECT_TRUE(c.is_screen_overlay());
    EXPECT_EQ(c.scale_factor, 1.0f);
    // In overlay mode the adapter leaves the transform alone: the HUD stays at the origin although
    // the camera stands at height 1.
    EXPECT_EQ(object("HUD").transform().position(), glm::vec3(0.0f));

    // The display appears while the scene is running, so the adapter has to look at the device
    // during play and not just at the start. One frame is enough for it to switch, in both
    // directions.
    engine.shared<rg::Device>().hmd_present = true;
    frame();
    EXPECT_FALSE(c.is_screen_overlay());
    // One metre in front of the camera, facing as it does.
    EXPECT_NEAR(glm::distance(object("HUD").transform().position(), glm::vec3(0, 1, 1)), 0.0f, 1e-5f);
    engine.shared<rg::Device>().hmd_present = false;
    frame();
    EXPECT_TRUE(c.is_screen_overlay());
}

// One label position with its scale setting; `expected` is the local scale wanted on all three
// axes.
struct LabelCase {
    const char* name;
    glm::vec3 at;
    float scale;
    float expected;
};

class WorldLabel : public UiLevel, public ::testing::WithParamInterface<LabelCase> {};

// The label grows in proportion to its depth, which keeps its apparent size on screen constant.
// All three axes are checked because the scale has to be uniform.
TEST_P(WorldLabel, ScalesWithItsDepthInFrontOfTheCamera) {
    const LabelCase& c = GetParam();
    json label = {{"name", "Label"}, {"position", {c.at.x, c.at.y, c.at.z}},
                  {"components", json::array({{{"type", "WorldSpaceCanvas"}, {"scale", c.scale}}})}};
    play(json::array({camera(), label}));
    frame();
    const glm::vec3 s = object("Label").transform().local_scale();
    EXPECT_NEAR(s.x, c.expected, 1e-4f);
    EXPECT_NEAR(s.y, c.expected, 1e-4f);
    EXPECT_NEAR(s.z, c.expected, 1e-4f);
}

// The expected value is scale times depth: 1 x 4 = 4, and 0.01 x 10 = 0.1. The label at {3, 0, 4}
// is 5 away in a straight line but 4 deep, so it tells the two measures apart.
INSTANTIATE_TEST_SUITE_P(Cases, WorldLabel,
                         ::testing::Values(LabelCase{"two_metres", {0, 0, 2}, 1.0f, 2.0f},
                                           LabelCase{"twice_as_far_twice_as_large", {0, 0, 4}, 1.0f, 4.0f},
                                           // depth along the view, not the straight distance
                                           LabelCase{"off_to_the_side", {3, 0, 4}, 1.0f, 4.0f},
                                           LabelCase{"scale_0_01", {0, 0, 10}, 0.01f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLevel, LoadingCircleTurnsOnGameTimeOnly) {
    play(json::array({widget("Canvas", json::array({{{"type", "Canvas"}}}),
                             json::array({widget("Circle", json::array({rect(0.45f, 0.45f, 0.55f, 0.55f), {{"type", "Image"}},
                                                                        {{"type", "LoadingCircle"}}}))}))}));
    auto& r = component<rg::RectTransform>("Canvas/Circle");
    // The angle is read after the scene has started, so any turning done during start-up does not
    // count in the differences below.
    const float before = r.rotation;
    step(0.5);
    // 100 in half a second means a rate of 200 per second of game time.
    EXPECT_NEAR(r.rotation - before, 100.0f, 1e-3f);
    // With the scale at zero a second half second must add nothing, so the total stays at 100 and
    // does not become 200.
    engine.time().set_time_scale(0.0f);
    step(0.5);
    EXPECT_NEAR(r.rotation - before, 100.0f, 1e-3f);
}

// The HUD's headshot notice: each headshot kill shows it for 0.8 s of game time; body kills and
// explosions after a head hit do not.
struct HeadshotCase {
    const char* name;
    bool wasHeadshot;
    float pauseFor;                      ///< seconds paused right after the kill
    bool shownAt0_5, shownAt1_0;         ///< seconds of play after the kill
};

class HeadshotNoticeCases : public UiLevel, public ::testing::WithParamInterface<HeadshotCase> {};

TEST_P(HeadshotNoticeCases, ShowsForItsTimeOnHeadshotKillsOnly) {
    const HeadshotCase& c = GetParam();
    play(json::array({widget("HUD", json::array({{{"type", "Canvas"}},
                                                {{"type", "HeadshotNotice"}, {"notice", object_ref("HUD/Headshot")}}}),
                             json::array({widget("Headshot", json::array({rect(0.4f, 0.37f, 0.6f, 0.43f), {{"type", "Text"}}}))}))}));
    // The scene does not mark the notice as inactive, so finding it off here shows that the
    // component hides it on start. Its object is looked up among inactive ones for the same
    // reason.
    rg::GameObject* notice = find_including_inactive("HUD/Headshot");
    EXPECT_FALSE(notice->active_self()) << "hidden at the start";
    engine.shared<LevelEvents>().publish(EnemyKilled{.wasHeadshot = c.wasHeadshot});
    // The longest pause used is 2 s, more than the notice's 0.8 s. If its timer ran on real time,
    // the notice would be gone before the check at 0.5 s of play.
    if (c.pauseFor > 0.0f) {
        engine.time().set_time_scale(0.0f);
        step(c.pauseFor);
        engine.time().set_time_scale(1.0f);
    }
    // 0.5 s falls inside the 0.8 s and the next check, at 1.0 s, falls after it.
    step(0.5);
    EXPECT_EQ(notice->active_self(), c.shownAt0_5);
    step(0.5);
    EXPECT_EQ(notice->active_self(), c.shownAt1_0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadshotNoticeCases,
                         ::testing::Values(HeadshotCase{"headshot", true, 0.0f, true, false},
                                           HeadshotCase{"body_kill", false, 0.0f, false, false},
                                           HeadshotCase{"headshot_then_paused", true, 2.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLevel, BlinkingTextShowsInTheSecondHalfOfEachSecond) {
    // The text starts disabled, so the component has to switch it on itself for the later samples
    // to be true.
    play(json::array({widget("Blink", json::array({rect(0, 0, 1, 1), {{"type", "Text"}, {"text", "TAP TO START"}, {"enabled", false}},
                                                   {{"type", "BlinkingText"}}}))}));
    auto& text = component<rg::Text>("Blink");
    std::vector<bool> shown;
    // Sampled every 0.1 s of game time from the start.
    for (int i = 0; i < 20; ++i) {
        step(0.1);
        // Sample i is taken at (i + 1) x 0.1 s, so index 3 is 0.4 s, 5 is 0.6 s, 10 is 1.1 s and
        // 15 is 1.6 s. Indexes 4 and 9 fall right on the switching moments, where rounding could
        // decide either way, and are not checked.
        shown.push_back(text.enabled());
    }
    // On from 0.5 s, off again at 1 s; on from 1.5 s, off at 2 s.
    EXPECT_FALSE(shown[3]);
    EXPECT_TRUE(shown[5]);
    EXPECT_TRUE(shown[8]);
    EXPECT_FALSE(shown[10]);
    EXPECT_TRUE(shown[15]);
}

TEST_F(UiLevel, PanelFadeInAndFadeResetClearTheirAlpha) {
    play(json::array({widget("Panel", json::array({rect(0, 0, 1, 1), {{"type", "CanvasGroup"}}, {{"type", "PanelFadeIn"}}})),
                      widget("Fade", json::array({rect(0, 0, 1, 1), {{"type", "Image"}, {"color", {0.2, 0.3, 0.4, 1}}},
                                                  {{"type", "FadeReset"}, {"fadeImage", object_ref("Fade")}}}))}));
    step(1.0);
    // A whole second has passed and the group is still at 0, so the component does not raise the
    // alpha by itself in that time.
    EXPECT_EQ(component<rg::CanvasGroup>("Panel").alpha, 0.0f);
    const rg::Color c = component<rg::Image>("Fade").color;
    // Only the alpha is cleared; the red, green and blue set in the scene must survive.
    EXPECT_EQ(c, (rg::Color{0.2f, 0.3f, 0.4f, 0.0f}));
}

TEST_F(UiLevel, EscapeTogglesTheMenuAndTheMenuFollowsOnlyItsFlag) {
    json menu = {{"name", "Menu"}};
    play(json::array({menu, {{"name", "Keys"}, {"components", json::array({{{"type", "ShowMenu"}, {"Menu", object_ref("Menu")}}})}}}));
    EXPECT_FALSE(find_including_inactive("Menu")->active_self());
    // Opens the menu behind the component's back. Its own flag is still false, and it applies that
    // flag on the next frame, which closes the menu again.
    find_including_inactive("Menu")->set_active(true);
    frame();
    EXPECT_FALSE(find_including_inactive("Menu")->active_self()) << "another opener cannot keep it open";
    press(rg::Key::escape);
    // One press opens the menu, which also shows that the outside call above did not change the
    // flag: had it done so, this press would have closed it.
    EXPECT_TRUE(find_including_inactive("Menu")->active_self());
    press(rg::Key::escape);
    EXPECT_FALSE(find_including_inactive("Menu")->active_self());
}

TEST_F(UiLevel, EscapeQuitsWithExit) {
    play(json::array({{{"name", "Keys"}, {"components", json::array({{{"type", "Exit"}}})}}}));
    step(0.1);
    // Guards against a component that quits as soon as it runs, which would make the check after
    // the key press meaningless.
    EXPECT_FALSE(engine.quit_requested());
    press(rg::Key::escape);
    EXPECT_TRUE(engine.quit_requested());
}

TEST_F(UiLevel, PTogglesTheDebugPause) {
    play(json::array({{{"name", "Keys"}, {"components", json::array({{{"type", "DebusPauseControl"}}})}}}));
    // Set to a value other than 1 so that the second press can show what it does: it sets the
    // scale to 1 and does not bring back the 0.5 in force before the pause.
    engine.time().set_time_scale(0.5f);
    press(rg::Key::p);
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    press(rg::Key::p);
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
}

TEST_F(UiLevel, ControlsInfoBringsBackOnlyTheFirstTextAfterHiding) {
    play(json::array({{{"name", "Text01"}, {"active", false}},
                      {{"name", "Text02"}, {"active", false}},
                      {{"name", "Keys"},
                       {"components", json::array({{{"type", "ControlsInfo"}, {"Text01", object_ref("Text01")}, {"Text02", object_ref("Text02")}}})}}}));
    press(rg::Key::tab);  // shows both
    EXPECT_TRUE(find_including_inactive("Text01")->active_self());
    EXPECT_TRUE(find_including_inactive("Text02")->active_self());
    press(rg::Key::tab);  // hides: the second is destroyed
    EXPECT_FALSE(find_including_inactive("Text01")->active_self());
    // A null result means the object is gone, not merely inactive, because this lookup finds
    // inactive objects as well.
    EXPECT_EQ(find_including_inactive("Text02"), nullptr);
    // This press runs with a reference to a destroyed object, so the component must cope with the
    // missing second text and still show the first.
    press(rg::Key::tab);
    EXPECT_TRUE(find_including_inactive("Text01")->active_self());
    EXPECT_EQ(find_including_inactive("Text02"), nullptr);
}

}  // namespace
}  // namespace game::test
