/*
 * Advances each live, enabled animated object by the frame's delta time. Objects join the list
 * through add(), which ignores duplicates, and leave through remove().
 */
#include "engine/anim/animation_system.hpp"

#include <algorithm>

#include "engine/anim/animated.hpp"
#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"

namespace rg {

void AnimationSystem::add(Animated& animated) {
    for (const auto& a : animated_)
        if (a.get() == &animated) return;
    animated_.emplace_back(animated);
}

void AnimationSystem::remove(Animated& animated) {
    // References whose object is gone are swept out in the same pass.
    std::erase_if(animated_, [&](const Ref<Animated>& a) { return !a || a.get() == &animated; });
}

void AnimationSystem::after_update() {
    const float seconds = engine_.time().delta_time();
    // A copy: events may enable, disable, create or destroy animated objects as we go.
    const std::vector<Ref<Animated>> now = animated_;
    for (const auto& ref : now) {
        Animated* a = ref.get();
        // Tested at each object's turn, because an earlier object's events may have disabled or
        // destroyed it.
        if (a && !a->destroy_pending() && a->is_active_and_enabled()) a->advance(seconds);
    }
}

}  // namespace rg
