#pragma once
/// TypeSlot<Family>: a small dense number for each type within a family (the engine's systems,
/// its class-wide values), so a per-engine vector indexed by it finds a type's entry in one load.
///
/// A type's number is given on its first `of<T>()` and stays the same for the rest of the
/// program; numbers count up from 0 in each family, in the order types are first asked for.
/// They name types only and hold no engine's state, so any number of engines alive at once
/// share them safely (each engine keeps its own vector). Thread-safe.

#include <atomic>
#include <cstddef>

namespace rg {

template <class Family>
class TypeSlot {
public:
    /// T's number in this family: the same on every call and in every engine.
    template <class T>
    static std::size_t of() {
        static const std::size_t slot = next();
        return slot;
    }

private:
    // The one counter of the family. It only hands out type numbers, never engine state.
    static std::size_t next() {
        static std::atomic<std::size_t> counter{0};
        return counter.fetch_add(1, std::memory_order_relaxed);
    }
};

}  // namespace rg
