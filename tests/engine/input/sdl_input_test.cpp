/*
 * Feeds hand-built SDL events through translate_sdl_event and checks the engine events that come
 * out, without opening a window. The fixture holds the two things a translation needs besides the
 * event: the screen sizes, which scale and flip coordinates, and the finger table, which lasts
 * from one call to the next. Finger events therefore depend on the order in which a test sends
 * them, while the key, mouse and wheel checks look at one event at a time. An empty result means
 * that the event is deliberately dropped.
 */
#include <cmath>
#include <set>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/sdl_input.hpp"

namespace rg {
namespace {

// A window of 640 x 360 units drawn at 1280 x 720 pixels, as on a high-density screen.
class SdlInput : public ::testing::Test {
protected:
    std::optional<InputEvent> translate(const SDL_Event& event) {
        return translate_sdl_event(event, screen, fingers);
    }

    // Translates once and keeps the result, since a second call with the same finger event could
    // change the finger table. A missing or different event records a failure without ending the
    // test, and the caller goes on with a default T.
    template <class T>
    T translate_as(const SDL_Event& event) {
        const auto result = translate(event);
        if (!result || !std::holds_alternative<T>(*result)) {
            ADD_FAILURE() << "SDL event " << event.type << " did not give the expected event";
            return T{};
        }
        return std::get<T>(*result);
    }

    static SDL_Event key_event(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    // x and y are in window units from the top left, as SDL reports them, not in drawable pixels.
    // which names the mouse, and SDL_TOUCH_MOUSEID there marks an event made from a touch.
    static SDL_Event button_event(Uint32 type, Uint8 button, Sint32 x, Sint32 y,
                                  Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }

    // x and y are fractions of the window from 0 to 1, measured from the top left. The fixed
    // default device lets tests tell fingers apart by finger id alone, until one passes another
    // device.
    static SDL_Event finger_event(Uint32 type, SDL_FingerID finger, float x, float y,
                                  SDL_TouchID device = 42) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    static SDL_Event window_event(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }

    // Window size first, drawable size second, so both axes scale by 2: 1280 / 640 and 720 / 360.
    SdlScreen screen{{640.0f, 360.0f}, {1280.0f, 720.0f}};
    // Googletest builds a new fixture for each test, so every test starts with no finger ids
    // taken.
    SdlFingerIds fingers;
};

TEST_F(SdlInput, KeyCodesMapToTheKeysPrintedOnThem) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {SDLK_a, Key::a},           {SDLK_z, Key::z},
        {SDLK_0, Key::digit_0},     {SDLK_9, Key::digit_9},
        {SDLK_KP_0, Key::keypad_0}, {SDLK_KP_1, Key::keypad_1},
        {SDLK_KP_9, Key::keypad_9}, {SDLK_KP_PLUS, Key::keypad_plus},
        {SDLK_KP_MINUS, Key::keypad_minus}, {SDLK_KP_ENTER, Key::keypad_enter},
        {SDLK_F1, Key::f1},         {SDLK_F12, Key::f12},
        {SDLK_SPACE, Key::space},   {SDLK_RETURN, Key::return_key},
        {SDLK_ESCAPE, Key::escape}, {SDLK_LSHIFT, Key::left_shift},
        {SDLK_RCTRL, Key::right_ctrl}, {SDLK_LALT, Key::left_alt},
        {SDLK_UP, Key::up},         {SDLK_DOWN, Key::down},
        {SDLK_PLUS, Key::plus},     {SDLK_MINUS, Key::minus},
        {SDLK_EQUALS, Key::equals}, {SDLK_SLASH, Key::slash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(key_name(c.key)));
        const auto down = translate_as<KeyEvent>(key_event(SDL_KEYDOWN, c.sym));
        EXPECT_EQ(down.key, c.key);
        EXPECT_TRUE(down.down);
        const auto up = translate_as<KeyEvent>(key_event(SDL_KEYUP, c.sym));
        EXPECT_EQ(up.key, c.key);
        EXPECT_FALSE(up.down);
    }
}

TEST_F(SdlInput, EveryEngineKeyCanComeFromSomeSdlKey) {
    std::set<Key> reached;
    // Keys that translate to nothing are skipped. std::get throws if a key press ever gives
    // something other than a KeyEvent, which fails the test.
    const auto reach = [&](SDL_Keycode sym) {
        if (const auto e = translate(key_event(SDL_KEYDOWN, sym))) {
            reached.insert(std::get<KeyEvent>(*e).key);
        }
    };
    // SDL key codes come in two kinds: keys that print a character use that character's code, the
    // others use their scancode with a marker bit set. The two loops go through both kinds, so a
    // key missing from reached has no SDL key behind it.
    for (SDL_Keycode ascii = 0; ascii < 128; ++ascii) {
        reach(ascii);
    }
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        reach(SDL_SCANCODE_TO_KEYCODE(scancode));
    }
    for (std::size_t i = 0; i < key_count; ++i) {
        EXPECT_TRUE(reached.count(static_cast<Key>(i)))
            << "no SDL key gives " << key_name(static_cast<Key>(i));
    }
}

TEST_F(SdlInput, KeyRepeatsAndKeysWithoutANameGiveNothing) {
    // A repeat of 1 marks the presses SDL sends while a key is held down. Dropping them leaves one
    // down event for each real press.
    EXPECT_FALSE(translate(key_event(SDL_KEYDOWN, SDLK_r, 1)));
    EXPECT_FALSE(translate(key_event(SDL_KEYDOWN, SDLK_PRINTSCREEN)));
    EXPECT_FALSE(translate(key_event(SDL_KEYUP, SDLK_VOLUMEUP)));
}

TEST_F(SdlInput, MouseCoordinatesBecomeDrawablePixelsWithYUp) {
    // Scaled by 2, the point (10, 20) is 20 pixels from the left and 40 from the top. Counting up
    // from the bottom gives y = 720 - 40 = 680.
    const auto down = translate_as<MouseButtonEvent>(
        button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    EXPECT_EQ(down.button, MouseButton::left);
    EXPECT_TRUE(down.down);
    EXPECT_EQ(down.position, glm::vec2(20.0f, 720.0f - 40.0f));

    const auto up = translate_as<MouseButtonEvent>(
        button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 360));
    EXPECT_EQ(up.button, MouseButton::right);
    EXPECT_FALSE(up.down);
    EXPECT_EQ(up.position, glm::vec2(0.0f, 0.0f)) << "the bottom edge is y 0";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    motion.motion.xrel = 5;
    motion.motion.yrel = 3;
    // The position is scaled and then flipped: (100, 50) becomes (200, 720 - 100). The delta is
    // scaled and changes sign in y, but the height must not be added to it: (5, 3) becomes (10,
    // -6).
    const auto moved = translate_as<MouseMotionEvent>(motion);
    EXPECT_EQ(moved.position, glm::vec2(200.0f, 620.0f));
    EXPECT_EQ(moved.delta, glm::vec2(10.0f, -6.0f)) << "moving down the window is negative y";
}

TEST_F(SdlInput, AWindowOfUnknownSizeStillGivesFiniteCoordinates) {
    // A default SdlScreen has no usable sizes to scale by. x comes back as 10, so the scale falls
    // back to 1. For y only finiteness is required, as there is no known height to flip against.
    screen = SdlScreen{};
    const auto down = translate_as<MouseButtonEvent>(
        button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
    EXPECT_EQ(down.button, MouseButton::middle);
    EXPECT_EQ(down.position.x, 10.0f);
    EXPECT_TRUE(std::isfinite(down.position.y));
    const auto touch = translate_as<TouchEvent>(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_TRUE(std::isfinite(touch.position.x) && std::isfinite(touch.position.y));
}

TEST_F(SdlInput, MouseEventsMadeUpFromTouchesAndExtraButtonsGiveNothing) {
    // SDL can send a mouse event alongside a touch. Translating both would report one tap twice,
    // so the made-up one is dropped, in either direction.
    EXPECT_FALSE(translate(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(translate(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(translate(motion));
    EXPECT_FALSE(translate(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)))
        << "touches made up from the mouse are dropped too";
}

TEST_F(SdlInput, WheelStepsArePositiveForScrollingUpAndHonourFlippedWheels) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // SDL gives the step as a whole number in y and as a fraction in preciseY; the precise fields
    // win when they are set.
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.preciseX = -0.5f;
    EXPECT_EQ(translate_as<ScrollEvent>(wheel).steps, glm::vec2(-0.5f, 1.0f));
    // A flipped wheel reports the opposite sign, so both axes are negated: (-0.5, 1) becomes (0.5,
    // -1).
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(translate_as<ScrollEvent>(wheel).steps, glm::vec2(0.5f, -1.0f));

    // With both precise fields at zero the whole-number step is used instead, here -2.
    SDL_Event whole_steps{};
    whole_steps.type = SDL_MOUSEWHEEL;
    whole_steps.wheel.y = -2;
    EXPECT_EQ(translate_as<ScrollEvent>(whole_steps).steps, glm::vec2(0.0f, -2.0f));
}

TEST_F(SdlInput, FingersGetSmallStableIdsAndPixelPositionsWithYUp) {
    // One id is too large for 32 bits and the other is negative, so neither could serve as a small
    // index by a plain cast.
    const SDL_FingerID first = 987654321012;
    const SDL_FingerID second = -7;
    // A quarter across is 0.25 * 1280 = 320. A quarter down is 180 pixels from the top, so y = 720
    // - 180 = 540.
    const auto a = translate_as<TouchEvent>(finger_event(SDL_FINGERDOWN, first, 0.25f, 0.25f));
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(a.phase, TouchPhase::began);
    EXPECT_EQ(a.position, glm::vec2(320.0f, 540.0f));

    const auto b = translate_as<TouchEvent>(finger_event(SDL_FINGERDOWN, second, 1.0f, 1.0f));
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(b.position, glm::vec2(1280.0f, 0.0f));

    const auto moved = translate_as<TouchEvent>(finger_event(SDL_FINGERMOTION, first, 0.5f, 0.5f));
    EXPECT_EQ(moved.id, 0);
    EXPECT_EQ(moved.phase, TouchPhase::moved);
    EXPECT_EQ(moved.position, glm::vec2(640.0f, 360.0f));

    const auto lifted = translate_as<TouchEvent>(finger_event(SDL_FINGERUP, first, 0.5f, 0.5f));
    EXPECT_EQ(lifted.id, 0);
    EXPECT_EQ(lifted.phase, TouchPhase::ended);

    // Lifting the first finger freed id 0 while the second still holds 1, so a new finger takes 0.
    const auto again = translate_as<TouchEvent>(finger_event(SDL_FINGERDOWN, 5, 0.0f, 0.0f));
    EXPECT_EQ(again.id, 0) << "the lowest free id is reused";
    // The table tells fingers apart by device and finger id together. The same finger id on device
    // 43 is a new finger, and with 0 and 1 in use it gets 2.
    const auto same_finger_other_device =
        translate_as<TouchEvent>(finger_event(SDL_FINGERDOWN, second, 0.0f, 0.0f, 43));
    EXPECT_EQ(same_finger_other_device.id, 2);

    // Only a finger landing may claim an id. A motion or lift for a finger not in the table gives
    // nothing and must not add it.
    EXPECT_FALSE(translate(finger_event(SDL_FINGERMOTION, 99, 0.1f, 0.1f)))
        << "motion of a finger that never landed";
    EXPECT_FALSE(translate(finger_event(SDL_FINGERUP, first, 0.1f, 0.1f))) << "lifted twice";
}

TEST_F(SdlInput, FocusAndQuitEventsAreTranslatedAndFocusLossFreesFingerIds) {
    // The result is ignored; the call is made to put a finger in the table.
    translate(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_EQ(fingers.size(), 1u);
    // Losing focus empties the table, so a finger whose lift never arrives can't keep its id
    // taken.
    EXPECT_FALSE(translate_as<FocusEvent>(window_event(SDL_WINDOWEVENT_FOCUS_LOST)).gained);
    EXPECT_EQ(fingers.size(), 0u);
    EXPECT_TRUE(translate_as<FocusEvent>(window_event(SDL_WINDOWEVENT_FOCUS_GAINED)).gained);
    EXPECT_FALSE(translate(window_event(SDL_WINDOWEVENT_RESIZED)));

    SDL_Event background{};
    // An app about to go into the background is treated like a window that lost focus.
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_FALSE(translate_as<FocusEvent>(background).gained);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(translate(quit) && std::holds_alternative<QuitEvent>(*translate(quit)));

    SDL_Event other{};
    other.type = SDL_TEXTINPUT;
    EXPECT_FALSE(translate(other));
}

}  // namespace
}  // namespace rg
