#pragma once
/// HookList: the behaviours that one frame hook (fixed_update, update, late_update, on_gui)
/// calls, in the order the hook promises.
///
/// The world keeps one list per frame hook. A behaviour is in a list exactly while it is active,
/// enabled and started and its class overrides that hook, so a pass is a plain loop of virtual
/// calls: it reads no flags and visits nothing that would not run. Entries are ordered by the
/// behaviour's serial, the number the world gives it when it wakes (creation order, file order
/// for content), whenever it joined.
///
/// Changes made by the hooks during a pass follow the rules a pass over every woken behaviour
/// would give:
///  - a behaviour that leaves is not called after it left (its entry is blanked, not erased);
///  - a behaviour that joins is called later in the same pass when its place in the order is
///    still ahead of the behaviour being called, else from the next pass on;
///  - behaviours woken during the pass never join it: they start before their first call.
/// Behaviours that join outside a pass wait aside and are merged in when the next pass starts,
/// so enabling many at once costs one merge, not one insertion each.
///
/// Cost: a pass is a pointer load, an early fetch of a later entry and a virtual call per
/// entry; add and remove are a binary search; the merge before a pass is linear in the list
/// and only happens after joins or enough leaves. Single-threaded, like the objects.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rg {

class Behaviour;

class HookList {
public:
    HookList() = default;
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    /// Puts `behaviour` in the list at the place of `serial` (see above for a pass in progress).
    /// It must not be in the list already; serials are unique.
    void add(Behaviour& behaviour, std::uint64_t serial);
    /// Takes `behaviour` out; it is not called again by a pass in progress. Does nothing if it
    /// is not in the list.
    void remove(Behaviour& behaviour, std::uint64_t serial);

    /// Calls `call(behaviour)` for each entry in order, following the rules above. Not
    /// re-entrant: a hook must not start another pass of the same list.
    template <class Call>
    void run(Call&& call) {
        settle();
        running_ = true;
        end_ = behaviours_.size();
        struct Done {
            HookList& list;
            ~Done() { list.running_ = false; }
        } done{*this};
        // Indexed, with the list and its end re-read each time: a join during the pass may
        // insert ahead of the cursor. The cursor itself stays in a register and is only
        // published for `add`, so no iteration waits on the memory round trip of the last.
        for (std::size_t i = 0; i < end_; ++i) {
            position_ = i;
            if (i + fetch_ahead < end_) fetch_early(behaviours_[i + fetch_ahead]);
            if (Behaviour* b = behaviours_[i]) call(*b);
        }
    }

    /// Merges the waiting joiners and drops blanked entries; does nothing during a pass. Passes
    /// do this themselves; the world also calls it at the end of each frame, so a list whose
    /// pass does not run (fixed steps at time scale 0) does not grow.
    void settle();

    /// Behaviours in the list, counting those waiting to join.
    std::size_t size() const { return live_; }

private:
    // Behaviours lie scattered over the heap; asking for one a few calls before its turn hides
    // most of the wait for its memory (measured in bench/bench_behaviours.cpp).
    static constexpr std::size_t fetch_ahead = 8;
    static void fetch_early(const Behaviour* b) {
        if (!b) return;
        // The first 64 bytes (its class, object, engine and first own fields) may span two lines.
        const char* bytes = reinterpret_cast<const char*>(b);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 63);
    }

    struct Entry {
        Behaviour* behaviour;  // nullptr: left before it was merged in
        std::uint64_t serial;
    };

    // The entries, sorted by serial, as two parallel arrays: a pass reads only the first.
    std::vector<Behaviour*> behaviours_;  // nullptr: blanked, waiting to be dropped
    std::vector<std::uint64_t> serials_;
    std::vector<Entry> joining_;  // unsorted; blanked when they leave before the merge
    std::size_t live_ = 0;
    std::size_t blanks_ = 0;
    std::size_t position_ = 0;  // during a pass: the entry being called
    std::size_t end_ = 0;       // during a pass: one past the last entry it calls
    bool running_ = false;
};

}  // namespace rg
