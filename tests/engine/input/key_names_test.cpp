/*
 * Checks the mapping between engine keys and their text names in both directions, and the same for
 * mouse buttons. Keys are walked by number to prove that names are unique and lead back to their
 * key. Chosen names are then compared with literal text, because a round trip alone would still
 * pass if a spelling changed on both sides. The remaining tests cover lookup from text, which
 * folds case and gives an empty optional for unknown names.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"

namespace rg {
namespace {

TEST(KeyNames, EveryKeyHasItsOwnNameAndTheNameFindsItAgain) {
    std::set<std::string_view> seen;
    // The cast relies on Key values running from 0 to key_count - 1 without gaps.
    for (std::size_t i = 0; i < key_count; ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = key_name(key);
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(name.empty());
        // insert reports false in second when the name is already there, so a clash shows up at
        // the later key. The set holds views, so the text behind each name has to outlive the
        // loop.
        EXPECT_TRUE(seen.insert(name).second) << "two keys share this name";
        EXPECT_EQ(key_from_name(name), key);
    }
}

TEST(KeyNames, NamesAreTheOnesScriptsAndBehavioursUse) {
    struct Case {
        Key key;
        std::string_view name;
    };
    const Case cases[] = {
        {Key::a, "a"},
        {Key::z, "z"},
        {Key::digit_1, "1"},
        {Key::digit_0, "0"},
        {Key::keypad_7, "keypad 7"},
        {Key::keypad_plus, "keypad +"},
        {Key::keypad_minus, "keypad -"},
        {Key::keypad_enter, "keypad enter"},
        {Key::space, "space"},
        {Key::return_key, "return"},
        {Key::escape, "escape"},
        {Key::tab, "tab"},
        {Key::backspace, "backspace"},
        {Key::left_shift, "left shift"},
        {Key::right_ctrl, "right ctrl"},
        {Key::left_alt, "left alt"},
        {Key::up, "up"},
        {Key::down, "down"},
        {Key::f1, "f1"},
        {Key::f12, "f12"},
        {Key::plus, "+"},
        {Key::minus, "-"},
        {Key::equals, "="},
        {Key::comma, ","},
        {Key::period, "."},
        {Key::slash, "/"},
        {Key::backquote, "`"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_name(c.key), c.name);
    }
}

TEST(KeyNames, LookupIgnoresCaseButNotSpellingOrSpacing) {
    EXPECT_EQ(key_from_name("Left Shift"), Key::left_shift);
    EXPECT_EQ(key_from_name("R"), Key::r);
    EXPECT_EQ(key_from_name("KEYPAD ENTER"), Key::keypad_enter);
    EXPECT_EQ(key_from_name("F10"), Key::f10);
    // Near misses on purpose: a missing space, a doubled one, a leading one, a number past f12, a
    // prefix without its key, and a letter outside ASCII.
    for (std::string_view unknown : {"", "leftshift", "left  shift", " a", "f13", "keypad", "ä",
                                     "mouse 0"}) {
        EXPECT_EQ(key_from_name(unknown), std::nullopt) << unknown;
    }
}

TEST(MouseButtonNames, NamesRoundTripAndIgnoreCase) {
    for (MouseButton b : {MouseButton::left, MouseButton::right, MouseButton::middle}) {
        EXPECT_EQ(mouse_button_from_name(mouse_button_name(b)), b);
    }
    EXPECT_EQ(mouse_button_from_name("Right"), MouseButton::right);
    EXPECT_EQ(mouse_button_from_name("primary"), std::nullopt);
}

}  // namespace
}  // namespace rg
