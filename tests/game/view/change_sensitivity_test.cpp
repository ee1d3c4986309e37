// The sensitivity slider: shows the stored setting without writing it back, stores every
// later change, and leaves the running look's turn rate alone.

#include <optional>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/ui/slider.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/change_sensitivity.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

// Builds a slider with the given range and a ChangeSensitivity that refers to it by object path.
// The slider gets no starting value in the content, so the tests can tell what the level start
// puts there.
json settings(float min_value, float max_value) {
    return json::array({{{"name", "SensitivitySlider"},
                         {"components", json::array({{{"type", "Slider"}, {"min_value", min_value}, {"max_value", max_value}}})}},
                        {{"name", "Settings"},
                         {"components", json::array({{{"type", "ChangeSensitivity"}, {"slider", {{"object", "SensitivitySlider"}}}}})}}});
}

struct SliderCase {
    const char* name;
    // Empty means the key is absent from the preferences, which is not the same as holding the
    // default.
    std::optional<float> stored;
    float min_value, max_value;
    float shown;  // the slider's value after the level start
};

class SliderStart : public ViewLevel, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderStart, ShowsTheSettingWithoutStoringIt) {
    const SliderCase& c = GetParam();
    // Has to come before play, since the setting is read when the level starts.
    if (c.stored) engine.prefs().set_float(pref_keys::Sensitivity, *c.stored);
    play(1, settings(c.min_value, c.max_value));
    EXPECT_FLOAT_EQ(component<rg::Slider>("SensitivitySlider").value(), c.shown);
    // The component keeps the unclamped setting even where the slider cannot show it: with 40
    // stored and a range of 1 to 30 the slider reads 30 and this field 40. With nothing stored and
    // a range of 1 to 10 they read 10 and 25.
    EXPECT_FLOAT_EQ(component<ChangeSensitivity>("Settings").sensitivity, c.stored.value_or(25.0f));
    // Runs on for a few frames so that a write arriving after the start is caught as well.
    step(0.1);
    // The slider held a value of its own (clamped, or the default); storing it would have
    // created the key or changed the setting.
    EXPECT_EQ(engine.prefs().has_key(pref_keys::Sensitivity), c.stored.has_value());
    if (c.stored) EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), *c.stored);
}

// The last two cases have ranges that end below the setting, where writing the slider's value back
// would do visible harm.
INSTANTIATE_TEST_SUITE_P(Cases, SliderStart,
                         ::testing::Values(SliderCase{"nothing_stored", std::nullopt, 1, 100, 25},
                                           SliderCase{"stored_40", 40.0f, 1, 100, 40},
                                           SliderCase{"stored_above_the_range", 40.0f, 1, 30, 30},
                                           SliderCase{"nothing_stored_range_below_default", std::nullopt, 1, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLevel, MovingTheSliderStoresTheSettingButTheLookKeepsItsRate) {
    json objects = settings(1, 100);
    objects.push_back({{"name", "TouchControls"}, {"components", json::array({{{"type", "TouchControls"}}})}});
    // The look turns a child by path, so Holder must sit under Player with exactly that name.
    objects.push_back({{"name", "Player"},
                       {"components", json::array({{{"type", "MouseLookParent"}, {"child", {{"object", "Player/Holder"}}}}})},
                       {"children", json::array({{{"name", "Holder"}}})}});
    play(1, objects);
    component<rg::Slider>("SensitivitySlider").set_value(60.0f);
    // No frame runs between moving the slider and this check, so the setting must be stored within
    // set_value itself.
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 60.0f);
    // A second move, this time downwards, shows that storing is not limited to the first change.
    component<rg::Slider>("SensitivitySlider").set_value(17.5f);
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 17.5f);
    frame_with({mouse_move({10, 0})});
    // 10 units of sideways travel turn the look by 2.25, or 0.225 a unit. That is the rate it had
    // from the level start, as both slider moves came after play.
    EXPECT_NEAR(component<MouseLookParent>("Player").rotationX, 2.25f, 1e-5f);
}

}  // namespace
}  // namespace game::test
