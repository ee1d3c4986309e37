/*
 * Keeps two parallel arrays, sorted by serial, in step with behaviours that come and go, so that a
 * pass can walk the pointers by index. A join reuses its blanked slot, goes straight into the
 * arrays ahead of a running pass, or waits in joining_. A leave only blanks its entry. settle,
 * which run calls before its loop, drops blanks and merges the waiting joiners.
 */
#include "engine/object/hook_list.hpp"

#include <algorithm>
#include <iterator>

namespace rg {

void HookList::add(Behaviour& behaviour, std::uint64_t serial) {
    ++live_;
    const auto it = std::lower_bound(serials_.begin(), serials_.end(), serial);
    const auto at = static_cast<std::size_t>(it - serials_.begin());
    if (it != serials_.end() && *it == serial) {
        // Its own blanked entry, still in place: back where it was.
        behaviours_[at] = &behaviour;
        --blanks_;
        return;
    }
    // An insertion at or before position_ would push the entry being called one slot on, and the
    // loop would call it twice. With serials 2, 5, 9 and 5 being called, 7 goes in at index 2 and
    // gets its turn, while 3 waits in joining_.
    if (running_ && at > position_) {
        // Its turn in this pass is still ahead.
        serials_.insert(it, serial);
        behaviours_.insert(behaviours_.begin() + static_cast<std::ptrdiff_t>(at), &behaviour);
        ++end_;
        return;
    }
    joining_.push_back(Entry{&behaviour, serial});
}

void HookList::remove(Behaviour& behaviour, std::uint64_t serial) {
    const auto it = std::lower_bound(serials_.begin(), serials_.end(), serial);
    const auto at = static_cast<std::size_t>(it - serials_.begin());
    // A blanked entry keeps its serial, so the pointer is compared too: a second remove finds
    // nothing, and live_ drops just once.
    if (it != serials_.end() && *it == serial && behaviours_[at] == &behaviour) {
        behaviours_[at] = nullptr;
        ++blanks_;
        --live_;
        return;
    }
    for (Entry& e : joining_)
        if (e.behaviour == &behaviour) {
            e.behaviour = nullptr;
            --live_;
            return;
        }
}

void HookList::settle() {
    if (running_) return;
    std::erase_if(joining_, [](const Entry& e) { return e.behaviour == nullptr; });
    // Blanks cost a skipped entry per pass; drop them once they are a noticeable share, or
    // whenever a merge rewrites the list anyway.
    if (blanks_ > 0 && (!joining_.empty() || blanks_ * 8 >= behaviours_.size())) {
        // Compacts both arrays in place; out never passes i, so nothing is overwritten before it
        // is read.
        std::size_t out = 0;
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (!behaviours_[i]) continue;
            behaviours_[out] = behaviours_[i];
            serials_[out] = serials_[i];
            ++out;
        }
        behaviours_.resize(out);
        serials_.resize(out);
        blanks_ = 0;
    }
    if (joining_.empty()) return;
    std::sort(joining_.begin(), joining_.end(), [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
    if (serials_.empty() || serials_.back() < joining_.front().serial) {
        // Newly woken behaviours come last: the common case after a spawn.
        for (const Entry& e : joining_) {
            behaviours_.push_back(e.behaviour);
            serials_.push_back(e.serial);
        }
    } else {
        std::vector<Behaviour*> behaviours;
        std::vector<std::uint64_t> serials;
        behaviours.reserve(behaviours_.size() + joining_.size());
        serials.reserve(behaviours.capacity());
        // With 2, 5, 9 listed and 4, 12 joining, the result is 2, 4, 5, 9, 12.
        std::size_t i = 0;
        for (const Entry& e : joining_) {
            for (; i < serials_.size() && serials_[i] < e.serial; ++i) {
                behaviours.push_back(behaviours_[i]);
                serials.push_back(serials_[i]);
            }
            behaviours.push_back(e.behaviour);
            serials.push_back(e.serial);
        }
        for (; i < serials_.size(); ++i) {
            behaviours.push_back(behaviours_[i]);
            serials.push_back(serials_[i]);
        }
        behaviours_.swap(behaviours);
        serials_.swap(serials);
    }
    joining_.clear();
}

}  // namespace rg
