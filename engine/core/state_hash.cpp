/*
 * Reduces the world, the random source and the registered contributions to one number. hash_state
 * feeds them in a fixed order into a single StateHasher, and the typed add overloads end in bytes,
 * where the running hash is updated. Since each byte depends on those before it, changing the
 * order or the set of fields changes the result for the same state.
 */
#include "engine/core/state_hash.hpp"

#include <array>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/random/random.hpp"

namespace rg {

namespace {

void add_object(StateHasher& h, const GameObject& object) {
    h.add(std::string_view(object.name()));
    h.add(std::string_view(object.tag()));
    h.add(object.layer());
    h.add(object.active_self());
    const Transform& t = object.transform();
    for (int i = 0; i < 3; ++i) h.add(t.local_position()[i]);
    for (int i = 0; i < 4; ++i) h.add(t.local_rotation()[i]);
    for (int i = 0; i < 3; ++i) h.add(t.local_scale()[i]);
    h.add(static_cast<std::uint64_t>(object.component_count()));
    // The child count marks where a list of children ends. A root with two leaf children gives
    // counts 2, 0, 0, while a chain of three objects gives 1, 1, 0.
    h.add(static_cast<std::uint64_t>(object.child_count()));
    for (std::size_t i = 0; i < object.child_count(); ++i) add_object(h, object.child(i));
}

}  // namespace

void StateHasher::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // XOR first, then multiply: this order is what makes it FNV-1a. The unsigned product wraps
        // modulo 2^64 by design. Numbers arrive in the machine's byte order, so hashes compare
        // only between machines that share it.
        hash_ ^= p[i];
        hash_ *= 0x100000001b3ULL;
    }
}

void StateHasher::add(float value) {
    // Not a no-op: -0.0f compares equal to 0.0f, so its sign bit is cleared here. A NaN compares
    // unequal and keeps its bits.
    if (value == 0.0f) value = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bytes(&bits, sizeof bits);
}

void StateHasher::add(double value) {
    if (value == 0.0) value = 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
}

void StateHasher::add(std::string_view text) {
    add(static_cast<std::uint64_t>(text.size()));
    bytes(text.data(), text.size());
}

void StateHashContributions::add(std::string name, Contribution contribution) {
    for (Entry& e : entries_) {
        // A replaced entry keeps its place in the list, so registering a name again does not alter
        // the hashing order.
        if (e.name == name) {
            e.contribution = std::move(contribution);
            return;
        }
    }
    entries_.push_back(Entry{std::move(name), std::move(contribution)});
}

void StateHashContributions::run(Engine& engine, StateHasher& hasher) const {
    for (const Entry& e : entries_) {
        hasher.add(std::string_view(e.name));
        e.contribution(engine, hasher);
    }
}

std::uint64_t hash_state(Engine& engine) {
    StateHasher h;
    const World& world = engine.world();
    h.add(static_cast<std::uint64_t>(world.root_count()));
    for (std::size_t i = 0; i < world.root_count(); ++i) add_object(h, world.root(i));
    const Random& random = engine.random();
    h.add(random.seed());
    h.add(random.state());
    h.add(random.stream());
    // shared makes an empty set on first use, so an engine with no contributions simply adds
    // nothing here.
    engine.shared<StateHashContributions>().run(engine, h);
    return h.value();
}

std::string hash_text(std::uint64_t hash) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, lowest four bits first: 0xab gives fourteen zeros and then "ab".
    for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = digits[hash & 0xf];
    return out;
}

}  // namespace rg
