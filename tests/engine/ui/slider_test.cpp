/*
 * Checks how a slider turns assigned numbers and pointer positions into a value, and when it
 * announces a change. Both routes end in the same stored value, held between the limits and
 * rounded when whole numbers are asked for. Events are collected in a vector, so a missing or
 * repeated one shows up as well as a wrong number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

struct SliderTest : UiFixture {
    GameObject& root = canvas();
    GameObject& object = box(root, "Volume", {100, 100}, {200, 20});
    Slider& slider = object.add<Slider>();
    std::vector<float> heard;

    // Limits of 0 and 10 on a 200 px wide track make 20 px worth one unit.
    SliderTest() {
        slider.min_value = 0;
        slider.max_value = 10;
        slider.on_value_changed.subscribe([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, SetWithoutNotifyRaisesNothingAndSetValueRaisesOnce) {
    slider.set_value_without_notify(4);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    EXPECT_TRUE(heard.empty());
    slider.set_value(6);
    slider.set_value(6);  // unchanged: no event
    EXPECT_EQ(heard, std::vector<float>{6});
}

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, wanted;
    };
    // With whole numbers 11.7 ends at the limit 10, and swapped limits act as 0..10.
    const Case cases[] = {
        {0, 10, false, 12, 10},  {0, 10, false, -3, 0},  {0, 10, false, 2.25f, 2.25f},
        {0, 10, true, 2.6f, 3},  {0, 10, true, 2.4f, 2}, {0, 10, true, 11.7f, 10},
        {10, 0, false, 12, 10},  // written the wrong way round
        {0.5f, 2.5f, true, 0.6f, 1}, {0.5f, 2.5f, true, 2.4f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.set);
        slider.min_value = c.min;
        slider.max_value = c.max;
        slider.whole_numbers = c.whole;
        slider.set_value_without_notify(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.wanted);
    }
    slider.min_value = 0;
    slider.max_value = 10;
    slider.set_value_without_notify(3);
    // NaN is ignored rather than stored. whole_numbers is still true from the last row, which
    // leaves 3 as it is.
    slider.set_value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 3);
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRectangle) {
    frame({mouse_down({150, 110})});  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    frame({mouse_move({250, 110}, {100, 0})});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    frame({mouse_move({900, 110}, {650, 0})});  // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider.value(), 10);
    frame({mouse_up({900, 110})});
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
    // A live slider would drop to 2.5 on this press.
    slider.interactable = false;
    frame({mouse_down({150, 110}), mouse_up({150, 110})});
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, DirectionSetsWhichEndIsTheMinimum) {
    struct Case {
        SliderDirection direction;
        glm::vec2 rect_size;
        glm::vec2 press;  // relative to the slider's bottom-left corner
        float wanted;
    };
    // The fraction is measured from the end that holds the minimum: 50 of 200 px gives 2.5 from
    // the left but 7.5 from the right, and 150 of 200 px gives 7.5 from the bottom.
    const Case cases[] = {
        {SliderDirection::left_to_right, {200, 20}, {50, 10}, 2.5f},
        {SliderDirection::right_to_left, {200, 20}, {50, 10}, 7.5f},
        {SliderDirection::bottom_to_top, {20, 200}, {10, 150}, 7.5f},
        {SliderDirection::top_to_bottom, {20, 200}, {10, 150}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Both anchors are bottom-left, so the offsets are plain pixel corners.
        object.get<RectTransform>()->set({0, 0}, {0, 0}, {100, 100}, glm::vec2(100, 100) + c.rect_size);
        slider.direction = c.direction;
        const glm::vec2 p = glm::vec2(100, 100) + c.press;
        frame({mouse_down(p), mouse_up(p)});
        EXPECT_FLOAT_EQ(slider.value(), c.wanted);
    }
}

}  // namespace
}  // namespace rg::test
