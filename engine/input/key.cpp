/*
 * Translates between Key values and their names through one table, where a key's position is its
 * enum value. key_name indexes the table directly; key_from_name searches it and turns the
 * matching position back into a Key. Both directions therefore depend on table and enum having the
 * same order.
 */
#include "engine/input/key.hpp"

#include <array>
#include <cassert>

#include "engine/input/ascii.hpp"

namespace rg {
namespace {

// Indexed by Key; the order must follow the enum.
constexpr std::array<std::string_view, key_count> key_names = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4",
    "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9",
    "keypad +", "keypad -", "keypad *", "keypad /", "keypad .", "keypad enter",
    "space", "return", "escape", "tab", "backspace", "delete", "insert", "home", "end",
    "page up", "page down", "caps lock",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "+", "-", "=", ",", ".", "/", "\\", ";", "'", "[", "]", "`",
};

// A missing or extra entry shifts every later name; catch the common slip at compile time.
static_assert(key_names[static_cast<std::size_t>(Key::keypad_enter)] == "keypad enter");
// These pin names further down the table: an entry missing before one of them moves it up a place
// and stops the build.
static_assert(key_names[static_cast<std::size_t>(Key::left_shift)] == "left shift");
static_assert(key_names[static_cast<std::size_t>(Key::f12)] == "f12");
static_assert(key_names[static_cast<std::size_t>(Key::backquote)] == "`");

}  // namespace

std::string_view key_name(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // The value must come from the enum, as it is used unchecked as an index when asserts are
    // compiled out.
    assert(index < key_count && "not a Key value");
    return key_names[index];
}

std::optional<Key> key_from_name(std::string_view name) {
    // A linear search that ignores ASCII case, so "Left Shift" finds "left shift". An unknown name
    // gives nullopt, which the script reader turns into an error.
    for (std::size_t i = 0; i < key_count; ++i) {
        if (equals_ignoring_ascii_case(key_names[i], name)) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace rg
