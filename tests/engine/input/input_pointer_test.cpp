/*
 * Drives the per-frame pointer state of Input with hand-made events and checks what reads back in
 * the same frame and after the next begin_frame. The fixture opens a frame before each test body,
 * so the first events belong to that frame. The pointer's place and held buttons carry over a
 * begin_frame, while press and release edges, motion, scroll and added axis values last for one
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace rg {
namespace {

class InputPointer : public ::testing::Test {
protected:
    void SetUp() override { input.begin_frame(); }

    // The event carries both a place and a delta, so the place is worked out from the current one.
    // Moves made one after another therefore chain.
    void move(glm::vec2 delta) {
        input.apply(MouseMotionEvent{input.mouse_position() + delta, delta});
    }

    Input input;
};

TEST_F(InputPointer, ButtonPressAndReleaseInOneFrameIsDownAndUpButNotHeld) {
    input.apply(MouseButtonEvent{MouseButton::left, true, {100.0f, 50.0f}});
    input.apply(MouseButtonEvent{MouseButton::left, false, {101.0f, 50.0f}});
    EXPECT_TRUE(input.mouse_button_down(MouseButton::left));
    EXPECT_TRUE(input.mouse_button_up(MouseButton::left));
    EXPECT_FALSE(input.mouse_button(MouseButton::left));
    EXPECT_FALSE(input.mouse_button_down(MouseButton::right));
    EXPECT_EQ(input.mouse_position(), glm::vec2(101.0f, 50.0f));
    EXPECT_EQ(input.mouse_delta(), glm::vec2(0.0f)) << "a click moves the pointer but is no motion";
    input.begin_frame();
    EXPECT_FALSE(input.mouse_button_down(MouseButton::left));
    EXPECT_FALSE(input.mouse_button_up(MouseButton::left));
}

TEST_F(InputPointer, ButtonsAreHeldUntilTheyComeUp) {
    input.apply(MouseButtonEvent{MouseButton::middle, true, {0.0f, 0.0f}});
    input.begin_frame();
    input.begin_frame();
    EXPECT_TRUE(input.mouse_button(MouseButton::middle));
    EXPECT_FALSE(input.mouse_button_down(MouseButton::middle));
    input.apply(MouseButtonEvent{MouseButton::middle, false, {0.0f, 0.0f}});
    EXPECT_TRUE(input.mouse_button_up(MouseButton::middle));
    EXPECT_FALSE(input.mouse_button(MouseButton::middle));
}

TEST_F(InputPointer, MotionAddsUpWithinAFrameAndStartsOverInTheNext) {
    // A zero delta places the pointer without counting as motion, so the sums below start from
    // (200, 100).
    input.apply(MouseMotionEvent{{200.0f, 100.0f}, {0.0f, 0.0f}});
    move({12.0f, -4.0f});
    move({18.0f, -16.0f});
    // 12 + 18 = 30 and -4 - 16 = -20, which takes the pointer from (200, 100) to (230, 80).
    EXPECT_EQ(input.mouse_delta(), glm::vec2(30.0f, -20.0f));
    EXPECT_EQ(input.mouse_position(), glm::vec2(230.0f, 80.0f));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 3.0f) << "ten pixels make one axis unit";
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -2.0f) << "moving down is negative";

    input.begin_frame();
    EXPECT_EQ(input.mouse_delta(), glm::vec2(0.0f));
    EXPECT_EQ(input.mouse_position(), glm::vec2(230.0f, 80.0f)) << "the pointer stays where it is";
    EXPECT_EQ(input.axis("Mouse X"), 0.0f);
    EXPECT_EQ(input.axis("Mouse Y"), 0.0f);
}

TEST_F(InputPointer, ScrollStepsAddUpForOneFrame) {
    input.apply(ScrollEvent{{0.0f, 1.0f}});
    input.apply(ScrollEvent{{0.5f, 1.0f}});
    EXPECT_EQ(input.scroll(), glm::vec2(0.5f, 2.0f));
    EXPECT_EQ(input.axis("Mouse ScrollWheel"), 2.0f);
    input.begin_frame();
    EXPECT_EQ(input.axis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputPointer, ExtraAxisValuesAddToTheBuiltInAxesForOneFrame) {
    move({20.0f, 0.0f});
    input.add_axis("Mouse X", 0.5f);
    input.add_axis("Mouse X", 0.25f);
    // 20 pixels make 2 units, and 0.5 + 0.25 come on top; unlike the key axes, this one may exceed
    // 1.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.75f);
    input.apply(KeyEvent{Key::d, true});
    input.add_axis("Horizontal", 0.5f);
    // D alone already gives 1, so the extra 0.5 is cut off by the limit.
    EXPECT_EQ(input.axis("Horizontal"), 1.0f) << "key axes stay within [-1, 1]";
    input.add_axis("Vertical", -0.25f);
    EXPECT_EQ(input.axis("Vertical"), -0.25f);

    input.begin_frame();
    EXPECT_EQ(input.axis("Mouse X"), 0.0f);
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_EQ(input.axis("Horizontal"), 1.0f) << "D is still held";
}

TEST_F(InputPointer, OtherAxisNamesReadOnlyTheirExtraValues) {
    // Without this motion the zeros below would prove nothing: a name wrongly matched to a mouse
    // axis would now read 5.
    move({50.0f, 50.0f});
    EXPECT_EQ(input.axis("Look"), 0.0f);
    EXPECT_EQ(input.axis("mouse x"), 0.0f) << "axis names are exact";
    input.add_axis("Look", -3.0f);
    EXPECT_EQ(input.axis("Look"), -3.0f);
    input.begin_frame();
    EXPECT_EQ(input.axis("Look"), 0.0f);
}

}  // namespace
}  // namespace rg
