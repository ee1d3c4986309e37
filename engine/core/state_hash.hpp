#pragma once
/// The state hash: one 64-bit number for the state of a run, so that two runs (headless and in
/// a window, or a recording and its replay) can be shown to be the same frame for frame.
///
/// `hash_state(engine)` covers every object of the world in hierarchy order (name, tag, layer,
/// own active flag, local position, rotation and scale, and the number of components), the
/// random source (seed, state, stream) and then each registered contribution in the order it
/// was registered. The engine does not know what the game keeps in its components: the game
/// (or the program that runs it) registers what counts, e.g. health and score, through
/// `StateHashContributions` (`engine.shared<StateHashContributions>()`).
///
/// Cost: one visit of every object; meant for every N frames, not for every frame of a bench.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

class Engine;

/// 64-bit FNV-1a over what is added. Floats are added by their bits, with -0 taken as 0.
class StateHasher {
public:
    void bytes(const void* data, std::size_t size);
    void add(std::uint64_t value) { bytes(&value, sizeof value); }
    void add(std::int64_t value) { bytes(&value, sizeof value); }
    void add(int value) { add(static_cast<std::int64_t>(value)); }
    void add(bool value) { add(static_cast<std::uint64_t>(value)); }
    void add(float value);
    void add(double value);
    /// The length first, so "ab"+"c" and "a"+"bc" differ.
    void add(std::string_view text);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

/// What outside the engine adds to the state hash. Contributions are kept by name: adding a
/// name again replaces the earlier one (a set-up run twice on one engine does not count twice).
class StateHashContributions {
public:
    using Contribution = std::function<void(Engine&, StateHasher&)>;
    /// Registers `contribution` under `name` (called at set-up, before the first frame).
    void add(std::string name, Contribution contribution);
    /// Runs every contribution in registration order, each with its name hashed first.
    void run(Engine& engine, StateHasher& hasher) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        Contribution contribution;
    };
    std::vector<Entry> entries_;
};

/// The hash of the engine's state now (see above). Call between frames.
std::uint64_t hash_state(Engine& engine);

/// Sixteen lower-case hex digits.
std::string hash_text(std::uint64_t hash);

}  // namespace rg
