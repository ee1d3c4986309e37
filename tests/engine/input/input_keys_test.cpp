/*
 * Feeds events to an Input frame by frame and checks what it answers about keys, mouse buttons,
 * axes, focus and quitting. Each frame starts with begin_frame, which ends the down and up answers
 * of the frame before but leaves held keys held; apply then takes the events in order, and queries
 * see their effect at once. Focus and quit requests also last across frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace rg {
namespace {

struct KeyState {
    bool held;
    bool down;
    bool up;
    bool operator==(const KeyState&) const = default;
};

// Lets GoogleTest print the three flags by name when two states differ.
std::ostream& operator<<(std::ostream& out, const KeyState& s) {
    return out << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

KeyState state_of(const Input& input, Key key) {
    return {input.key(key), input.key_down(key), input.key_up(key)};
}

// Each frame is a string of 'D' (R goes down) and 'U' (R comes up) events, in order.
struct KeyFramesCase {
    const char* name;
    std::vector<std::string> frames;
    // One state per frame, read after all of that frame's events; it needs at least as many
    // entries as frames, since both are read with the same index.
    std::vector<KeyState> expected;
};

TEST(InputKeys, HeldDownAndUpFollowTheEventsOfEachFrame) {
    const KeyState idle{false, false, false};
    const KeyState pressed{true, true, false};
    const KeyState holding{true, false, false};
    const KeyState released{false, false, true};
    // Down and up can both be true in one frame: the key went down and came up again, and is no
    // longer held.
    const KeyState tapped{false, true, true};
    // The same two flags as a tap, but the key ends the frame held. In "UD" after a held frame,
    // the release sets up and the new press sets down.
    const KeyState repressed{true, true, true};
    // Down and up record changes, not events: a second down on a held key leaves the state at
    // holding, and an up on a key that is not held changes nothing. They do not count either, so
    // "DUDU" reads the same as "DU".
    const KeyFramesCase cases[] = {
        {"press and hold", {"D", "", ""}, {pressed, holding, holding}},
        {"press, hold, release", {"D", "", "U", ""}, {pressed, holding, released, idle}},
        {"press and release in one frame", {"DU", ""}, {tapped, idle}},
        {"release and press again in one frame", {"D", "UD", ""}, {pressed, repressed, holding}},
        {"two taps in one frame", {"DUDU", ""}, {tapped, idle}},
        {"a second down while held is no new press", {"D", "D"}, {pressed, holding}},
        {"an up without a down is nothing", {"U", ""}, {idle, idle}},
    };
    for (const KeyFramesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            input.begin_frame();
            for (char e : c.frames[frame]) {
                input.apply(KeyEvent{Key::r, e == 'D'});
            }
            EXPECT_EQ(state_of(input, Key::r), c.expected[frame]) << "frame " << frame;
        }
    }
}

TEST(InputKeys, KeysAreIndependentOfEachOther) {
    Input input;
    input.begin_frame();
    input.apply(KeyEvent{Key::w, true});
    input.apply(KeyEvent{Key::left_shift, true});
    // The new frame clears the down flags of both keys, and then only W is released. Shift must
    // stay held without an up of its own.
    input.begin_frame();
    input.apply(KeyEvent{Key::w, false});
    EXPECT_TRUE(input.key_up(Key::w));
    EXPECT_TRUE(input.key(Key::left_shift));
    EXPECT_FALSE(input.key_up(Key::left_shift));
    EXPECT_FALSE(input.key(Key::s));
}

TEST(InputKeys, ByNameQueriesIgnoreCaseAndReadFalseForUnknownNames) {
    Input input;
    input.begin_frame();
    input.apply(KeyEvent{Key::left_shift, true});
    input.apply(KeyEvent{Key::r, true});
    input.apply(KeyEvent{Key::r, false});
    EXPECT_TRUE(input.key("left shift"));
    EXPECT_TRUE(input.key_down("Left Shift"));
    EXPECT_TRUE(input.key_down("R"));
    EXPECT_TRUE(input.key_up("r"));
    // R was pressed and released within this frame, so its down and up both read true above while
    // it is not held.
    EXPECT_FALSE(input.key("r"));
    // The name must match in full: "shift" does not find left shift, and neither does a short
    // form.
    for (std::string_view unknown : {"", "shift", "lshift", "Fire1"}) {
        EXPECT_FALSE(input.key(unknown)) << unknown;
        EXPECT_FALSE(input.key_down(unknown)) << unknown;
        EXPECT_FALSE(input.key_up(unknown)) << unknown;
    }
}

TEST(InputKeys, AnyKeyCountsKeysAndMouseButtons) {
    Input input;
    input.begin_frame();
    EXPECT_FALSE(input.any_key_down());
    EXPECT_FALSE(input.any_key());
    // The button goes down after the frame has begun and after the first queries, and shows up
    // without another begin_frame.
    input.apply(MouseButtonEvent{MouseButton::right, true, {5.0f, 5.0f}});
    EXPECT_TRUE(input.any_key_down());
    input.begin_frame();
    EXPECT_FALSE(input.any_key_down());
    EXPECT_TRUE(input.any_key());
    // The mouse button is let go in the same frame as Escape goes down, so the answer here comes
    // from the key alone.
    input.apply(MouseButtonEvent{MouseButton::right, false, {5.0f, 5.0f}});
    input.apply(KeyEvent{Key::escape, true});
    EXPECT_TRUE(input.any_key_down());
    input.begin_frame();
    input.apply(KeyEvent{Key::escape, false});
    EXPECT_FALSE(input.any_key());
    EXPECT_FALSE(input.any_key_down());
}

struct HeldKeysAxisCase {
    std::vector<Key> held;
    float horizontal;
    float vertical;
};

TEST(InputAxes, HorizontalAndVerticalComeFromLettersAndArrows) {
    // Opposite directions cancel to 0, and two keys for the same direction still give 1, not 2.
    // The axes do not affect each other: W with A gives -1 and 1 in full, with no shortening of
    // the diagonal. The last case adds E, which belongs to neither axis.
    const HeldKeysAxisCase cases[] = {
        {{}, 0.0f, 0.0f},
        {{Key::d}, 1.0f, 0.0f},
        {{Key::right}, 1.0f, 0.0f},
        {{Key::a}, -1.0f, 0.0f},
        {{Key::left}, -1.0f, 0.0f},
        {{Key::a, Key::d}, 0.0f, 0.0f},
        {{Key::d, Key::right}, 1.0f, 0.0f},
        {{Key::w}, 0.0f, 1.0f},
        {{Key::up}, 0.0f, 1.0f},
        {{Key::s}, 0.0f, -1.0f},
        {{Key::down}, 0.0f, -1.0f},
        {{Key::w, Key::s}, 0.0f, 0.0f},
        {{Key::w, Key::a}, -1.0f, 1.0f},
        {{Key::left, Key::down, Key::e}, -1.0f, -1.0f},
    };
    for (const HeldKeysAxisCase& c : cases) {
        Input input;
        input.begin_frame();
        std::string held;
        for (Key k : c.held) {
            input.apply(KeyEvent{k, true});
            held += std::string(key_name(k)) + " ";
        }
        SCOPED_TRACE("held: " + held);
        // Read in a later frame: the axes follow what is held, not what went down.
        input.begin_frame();
        EXPECT_EQ(input.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.axis("Vertical"), c.vertical);
    }
}

TEST(InputFocus, LosingFocusLetsGoOfEverythingHeld) {
    Input input;
    input.begin_frame();
    input.apply(KeyEvent{Key::w, true});
    input.apply(MouseButtonEvent{MouseButton::left, true, {10.0f, 10.0f}});
    input.begin_frame();
    // Losing focus acts like a release of each held key and button: they stop being held and read
    // as up in this frame, so code that waits for a release still gets one.
    input.apply(FocusEvent{false});
    EXPECT_FALSE(input.has_focus());
    EXPECT_FALSE(input.key(Key::w));
    EXPECT_TRUE(input.key_up(Key::w));
    EXPECT_FALSE(input.mouse_button(MouseButton::left));
    EXPECT_TRUE(input.mouse_button_up(MouseButton::left));
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_FALSE(input.key_up(Key::s)) << "a key that was not held does not come up";

    input.begin_frame();
    input.apply(FocusEvent{true});
    EXPECT_TRUE(input.has_focus());
    // The up from losing focus lasted one frame, and getting focus back does not press W again.
    EXPECT_FALSE(input.key_up(Key::w));
}

TEST(InputQuit, AQuitRequestStaysAcrossFrames) {
    Input input;
    EXPECT_FALSE(input.quit_requested());
    // A new Input counts as focused before any focus event has arrived.
    EXPECT_TRUE(input.has_focus());
    input.begin_frame();
    input.apply(QuitEvent{});
    // Two more frames begin with no further event, so the request is not cleared the way down and
    // up are.
    input.begin_frame();
    input.begin_frame();
    EXPECT_TRUE(input.quit_requested());
}

}  // namespace
}  // namespace rg
