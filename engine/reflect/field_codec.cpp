/*
 * Holds the non-template helpers behind the field codecs: short type names, hex colours, and the
 * shape checks and wording for JSON that does not fit. Malformed input is reported through the
 * return value, as false or as a message, and an empty message means the shape was accepted.
 */
#include "engine/reflect/field_codec.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rg {

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string FieldReadContext::type_name(const std::type_info& type) const {
    int status = 0;
    // __cxa_demangle hands over malloc'd memory, so the pointer releases it with std::free. If
    // demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // "rg::game::ZombieAI" reads "ZombieAI"; component types are plain classes, not templates.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

bool parse_hex_color(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form comes out opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        // Pairs start after the '#': in "#ff8000" pair 1 sits at positions 3 and 4, "80", which
        // gives 128 / 255, about 0.502.
        int hi = hex_digit(text[1 + 2 * i]), lo = hex_digit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has parsed, so a malformed text leaves the caller's colour as
    // it was.
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string json_type_name(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

std::string check_reference_spec(const json& j) {
    static constexpr const char* kinds[] = {"object", "id", "template"};
    // Requiring exactly one member rules out ambiguous references and lets the last line name the
    // unknown kind through begin(). Only the shape is checked here, not whether the target exists.
    if (!j.is_object() || j.size() != 1)
        return "expected a reference {\"object\": path}, {\"id\": name} or {\"template\": name}, found " +
               json_type_name(j);
    for (const char* k : kinds) {
        auto it = j.find(k);
        if (it == j.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty()) return std::string("\"") + k + "\" needs a non-empty string";
        return {};
    }
    return "unknown reference kind \"" + j.begin().key() + "\"; expected \"object\", \"id\" or \"template\"";
}

}  // namespace rg
