#include "engine/object/component_cast.hpp"

#include <atomic>

namespace rg {

void ComponentClass::learn(std::uint32_t number, bool is_a) const {
    if (number >= verdicts_.size()) verdicts_.resize(number + 1, static_cast<std::uint8_t>(Verdict::unknown));
    verdicts_[number] = static_cast<std::uint8_t>(is_a ? Verdict::yes : Verdict::no);
}

std::uint32_t detail::next_lookup_number() {
    // Numbers name C++ types, not anything in a run, so one counter serves every engine.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rg
