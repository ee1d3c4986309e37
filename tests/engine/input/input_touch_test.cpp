/*
 * Follows touches through Input, event by event and frame by frame. Events change the touch list
 * at once; begin_frame then drops touches that have ended or were canceled and turns the others
 * stationary with a zero delta. An ended touch can therefore still be read for the rest of its
 * frame, and an id can be listed twice when it lands again in that time. The fixture opens the
 * first frame and wraps sending an event, listing the ids and copying out one touch.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace rg {
namespace {

class InputTouch : public ::testing::Test {
protected:
    void SetUp() override { input.begin_frame(); }

    void touch(int id, TouchPhase phase, glm::vec2 at) { input.apply(TouchEvent{id, phase, at}); }

    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Touch& t : input.touches()) {
            out.push_back(t.id);
        }
        return out;
    }

    // A copy of the touch, or a touch with id -1 (and a failure) if there is none.
    Touch get(int id) const {
        const Touch* t = input.find_touch(id);
        if (t == nullptr) {
            // This records the failure without stopping the test, so a touch still has to be
            // returned; reading through the null pointer would crash the run.
            ADD_FAILURE() << "no touch " << id;
            return Touch{-1, {}, {}, TouchPhase::canceled};
        }
        return *t;
    }

    Input input;
};

TEST_F(InputTouch, TwoFingersGoThroughTheirLivesSideBySide) {
    touch(0, TouchPhase::began, {100.0f, 100.0f});
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(get(0).phase, TouchPhase::began);
    EXPECT_EQ(get(0).position, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(get(0).delta, glm::vec2(0.0f));

    input.begin_frame();
    touch(1, TouchPhase::began, {500.0f, 300.0f});
    // Both moves count from where the touch stood when the frame began: (110 - 100, 95 - 100)
    // gives (10, -5). The order of these events does not change the order of the list.
    touch(0, TouchPhase::moved, {104.0f, 98.0f});
    touch(0, TouchPhase::moved, {110.0f, 95.0f});
    EXPECT_EQ(ids(), (std::vector<int>{0, 1})) << "in the order they began";
    EXPECT_EQ(get(0).phase, TouchPhase::moved);
    EXPECT_EQ(get(0).delta, glm::vec2(10.0f, -5.0f));
    EXPECT_EQ(get(0).position, glm::vec2(110.0f, 95.0f));
    EXPECT_EQ(get(1).phase, TouchPhase::began);

    // A frame without events: the touches stay down, but their phase and delta start over.
    input.begin_frame();
    EXPECT_EQ(get(0).phase, TouchPhase::stationary);
    EXPECT_EQ(get(0).delta, glm::vec2(0.0f));
    EXPECT_EQ(get(1).phase, TouchPhase::stationary);

    input.begin_frame();
    touch(0, TouchPhase::ended, {120.0f, 95.0f});
    touch(1, TouchPhase::moved, {500.0f, 300.0f});
    EXPECT_EQ(input.touch_count(), 2) << "an ended touch is seen in its last frame";
    EXPECT_EQ(get(0).phase, TouchPhase::ended);
    // The place of the end event counts as motion too: 120 - 110 = 10.
    EXPECT_EQ(get(0).delta, glm::vec2(10.0f, 0.0f));
    EXPECT_EQ(get(1).phase, TouchPhase::stationary) << "a move to the same place is no move";

    input.begin_frame();
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    touch(1, TouchPhase::canceled, {510.0f, 300.0f});
    EXPECT_EQ(get(1).phase, TouchPhase::canceled);

    input.begin_frame();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputTouch, ATouchThatBeginsAndMovesInOneFrameStillReadsAsBegan) {
    touch(3, TouchPhase::began, {10.0f, 10.0f});
    touch(3, TouchPhase::moved, {14.0f, 13.0f});
    // A move does not overwrite the phase, so code that waits for a touch to begin does not miss
    // this one; the delta still counts from the landing place.
    EXPECT_EQ(get(3).phase, TouchPhase::began);
    EXPECT_EQ(get(3).delta, glm::vec2(4.0f, 3.0f));
}

TEST_F(InputTouch, ATapWithinOneFrameIsSeenOnceAsEnded) {
    touch(2, TouchPhase::began, {10.0f, 10.0f});
    touch(2, TouchPhase::ended, {10.0f, 10.0f});
    ASSERT_EQ(input.touch_count(), 1);
    // An end does overwrite began, unlike a move, so a reader sees this touch with the phase ended
    // alone.
    EXPECT_EQ(get(2).phase, TouchPhase::ended);
    input.begin_frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputTouch, EventsForTouchesThatAreNotDownAreIgnored) {
    touch(7, TouchPhase::moved, {1.0f, 1.0f});
    touch(8, TouchPhase::ended, {1.0f, 1.0f});
    EXPECT_EQ(input.touch_count(), 0);
    touch(4, TouchPhase::began, {1.0f, 1.0f});
    touch(4, TouchPhase::ended, {2.0f, 2.0f});
    // Touch 4 is still listed for its last frame but no longer live, so this move must leave its
    // phase and place alone.
    touch(4, TouchPhase::moved, {3.0f, 3.0f});
    EXPECT_EQ(get(4).phase, TouchPhase::ended);
    EXPECT_EQ(get(4).position, glm::vec2(2.0f, 2.0f));
}

TEST_F(InputTouch, ALiftedIdCanLandAgainInTheSameFrame) {
    touch(0, TouchPhase::began, {1.0f, 1.0f});
    input.begin_frame();
    touch(0, TouchPhase::ended, {1.0f, 1.0f});
    touch(0, TouchPhase::began, {50.0f, 60.0f});
    // The ended touch keeps its entry and the new landing gets a second one behind it. The next
    // begin_frame drops the ended one.
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
    EXPECT_EQ(get(0).phase, TouchPhase::began) << "the id finds the new touch";
    EXPECT_EQ(get(0).position, glm::vec2(50.0f, 60.0f));
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(get(0).phase, TouchPhase::stationary);
}

TEST_F(InputTouch, BeganForALiveIdRestartsItInsteadOfAddingASecond) {
    touch(5, TouchPhase::began, {1.0f, 1.0f});
    input.begin_frame();
    touch(5, TouchPhase::began, {9.0f, 9.0f});
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(get(5).phase, TouchPhase::began);
    // A restart takes the new place as its origin: the jump from (1, 1) to (9, 9) is not reported
    // as a motion of (8, 8).
    EXPECT_EQ(get(5).delta, glm::vec2(0.0f));
}

TEST_F(InputTouch, FingersBeyondTheLimitAreIgnoredUntilOthersLift) {
    const int limit = static_cast<int>(Input::max_touches);
    // The loop includes the limit itself, so it sends one touch more than fits, and the last id is
    // the one left out.
    for (int id = 0; id <= limit; ++id) {
        touch(id, TouchPhase::began, {1.0f, 1.0f});
    }
    EXPECT_EQ(input.touch_count(), limit);
    EXPECT_EQ(input.find_touch(limit), nullptr);
    touch(0, TouchPhase::ended, {1.0f, 1.0f});
    // Touch 0 leaves the list here, which makes room for the id refused before.
    input.begin_frame();
    touch(limit, TouchPhase::began, {1.0f, 1.0f});
    EXPECT_EQ(input.touch_count(), limit);
    EXPECT_NE(input.find_touch(limit), nullptr);
}

TEST_F(InputTouch, LosingFocusCancelsLiveTouches) {
    touch(0, TouchPhase::began, {1.0f, 1.0f});
    touch(1, TouchPhase::began, {2.0f, 2.0f});
    // Takes both touches past their first frame, so the loss of focus meets touches that are
    // already stationary.
    input.begin_frame();
    input.apply(FocusEvent{false});
    EXPECT_EQ(get(0).phase, TouchPhase::canceled);
    EXPECT_EQ(get(1).phase, TouchPhase::canceled);
    input.begin_frame();
    EXPECT_EQ(input.touch_count(), 0);
}

}  // namespace
}  // namespace rg
