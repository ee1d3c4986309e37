#pragma once
/// Keyboard keys by what is printed on them, and their names.
///
/// Names are lower case ("a", "1", "space", "left shift", "keypad +", "f1"); each key has exactly
/// one name and `key_from_name(key_name(k)) == k` for every key. Lookup ignores ASCII case, so
/// "Left Shift" finds `Key::left_shift`. Scripts and by-name queries use these names.

#include <cstddef>
#include <optional>
#include <string_view>

namespace rg {

enum class Key {
    // letters
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    // digits of the top row
    digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
    // keypad
    keypad_0, keypad_1, keypad_2, keypad_3, keypad_4, keypad_5, keypad_6, keypad_7, keypad_8, keypad_9,
    keypad_plus, keypad_minus, keypad_multiply, keypad_divide, keypad_period, keypad_enter,
    // editing and control
    space, return_key, escape, tab, backspace, delete_key, insert, home, end, page_up, page_down,
    caps_lock,
    // modifiers
    left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt,
    // arrows
    up, down, left, right,
    // function keys
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    // punctuation
    plus, minus, equals, comma, period, slash, backslash, semicolon, apostrophe, left_bracket,
    right_bracket, backquote,
};

/// Number of keys; `Key` values are 0 .. key_count - 1. Keep in step with the last key above.
inline constexpr std::size_t key_count = static_cast<std::size_t>(Key::backquote) + 1;

/// The key's one lower-case name, e.g. "left shift", "keypad enter", "+".
std::string_view key_name(Key key);

/// The key with this name, ignoring ASCII case; empty for an unknown name.
std::optional<Key> key_from_name(std::string_view name);

}  // namespace rg
