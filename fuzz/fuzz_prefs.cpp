// Feeds arbitrary bytes to the preference file parser. Whatever parses must also survive being
// written and read back unchanged, which is what the store does on every save; the text written
// must name no key twice and be exactly as long as the store reckons it to be.

#include "engine/prefs/prefs_format.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool same_entry(const rg::PrefEntry& a, const rg::PrefEntry& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool same_document(const rg::PrefsDocument& a, const rg::PrefsDocument& b) {
    if (a.version != b.version || a.unknown_members != b.unknown_members || a.values.size() != b.values.size())
        return false;
    for (auto ia = a.values.begin(), ib = b.values.begin(); ia != a.values.end(); ++ia, ++ib)
        if (ia->first != ib->first || !same_entry(ia->second, ib->second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rg::PrefsParseResult parsed = rg::parse_prefs_text(text);
    if (!parsed.ok()) {
        if (parsed.error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    if (parsed.duplicate_keys.size() > parsed.duplicate_key_count) std::abort();
    const std::string written = rg::format_prefs_text(*parsed.document);
    const rg::PrefsParseResult again = rg::parse_prefs_text(written);
    if (!again.ok() || !same_document(*parsed.document, *again.document)) std::abort();
    if (again.duplicate_key_count != 0) std::abort();

    std::size_t reckoned = rg::formatted_frame_size(*parsed.document);
    for (const auto& [key, entry] : parsed.document->values) reckoned += rg::formatted_entry_size(key, entry);
    if (parsed.document->values.empty()) reckoned -= 2;
    if (reckoned != written.size()) std::abort();
    return 0;
}
