/*
 * Keeps the level list non-empty and current_ a valid index into it, since settings() indexes
 * without a check. Stepping up or down goes through set_level, which clamps, stores the new index
 * and then calls the listeners one after another before returning.
 */
#include "engine/view/quality.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace rg {

Quality::Quality()
    : levels_{
          {"Low", 0, 0.7f, 0.4f, false},
          {"Medium", 1024, 0.85f, 0.7f, false},
          {"High", 2048, 1.0f, 1.0f, true},
      } {}

void Quality::set_levels(std::vector<QualityLevel> levels, Log& log) {
    if (levels.empty()) {
        log.warning("Quality: an empty list of levels was ignored");
        return;
    }
    levels_ = std::move(levels);
    // With current_ at 2, a two-level list brings it to 1. The empty check above keeps the upper
    // bound from being -1, below the lower one, which std::clamp forbids.
    current_ = std::clamp(current_, 0, level_count() - 1);
}

std::vector<std::string> Quality::names() const {
    std::vector<std::string> out;
    out.reserve(levels_.size());
    for (const auto& l : levels_) out.push_back(l.name);
    return out;
}

int Quality::set_level(int index, bool apply_expensive_changes, Log& log) {
    const int clamped = std::clamp(index, 0, level_count() - 1);
    if (clamped != index)
        log.warning("Quality: level " + std::to_string(index) + " is out of range 0.." +
                    std::to_string(level_count() - 1) + "; using " + std::to_string(clamped) + " (" +
                    levels_[static_cast<std::size_t>(clamped)].name + ")");
    if (clamped == current_) return current_;
    const QualityChange change{current_, clamped, apply_expensive_changes};
    // Stored before the calls, so a listener reading settings() sees the new level.
    current_ = clamped;
    for (const auto& entry : listeners_) entry.listener(change);
    return current_;
}

int Quality::increase_level(bool apply_expensive_changes, Log& log) {
    // At the top this passes current_ itself, so set_level returns early and no listener runs.
    return set_level(std::min(current_ + 1, level_count() - 1), apply_expensive_changes, log);
}

int Quality::decrease_level(bool apply_expensive_changes, Log& log) {
    return set_level(std::max(current_ - 1, 0), apply_expensive_changes, log);
}

int Quality::add_listener(Listener listener) {
    // Ids only count up, so removing an old one cannot hit a later listener.
    const int id = next_listener_id_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Quality::remove_listener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace rg
