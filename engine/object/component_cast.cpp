#include "engine/object/component_cast.hpp"

#include <atomic>

namespace rg {

void ComponentClass::learn(std::uint32_t number, bool is_a) const {
    const auto verdict = static_cast<std::uint8_t>(is_a ? Verdict::yes : Verdict::no);
    if (number < near_count) {
        near_[number] = verdict;
        return;
    }
    const std::uint32_t far = number - near_count;
    if (far >= far_.size()) far_.resize(far + 1, static_cast<std::uint8_t>(Verdict::unknown));
    far_[far] = verdict;
}

std::uint32_t detail::next_lookup_number() {
    // Numbers name C++ types, not anything in a run, so one counter serves every engine.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rg
