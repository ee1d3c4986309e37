#pragma once
// Case-insensitive comparison of ASCII names (key and button names). Bytes outside A-Z are
// compared as they are, so UTF-8 text never matches by accident.

#include <cstddef>
#include <string_view>

namespace rg {

constexpr char to_ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_ascii_lower(a[i]) != to_ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace rg
