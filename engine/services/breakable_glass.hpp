#pragma once
/// BreakableGlass: a pane that cracks and shatters when shot or hit.
///
/// States: intact -> (cracked) -> shattered. A break request on intact glass cracks it when
/// `crack_first` is set and shatters it otherwise; on cracked glass it shatters; on shattered
/// glass it does nothing. Listeners run inside request_break, after the state has changed.
///
/// Shattering, all within request_break:
///  - every collider on the pane's object (and below it) is disabled at once (ray casts and bodies pass
///    through from that moment) and destroyed at the end of the frame;
///  - `shard_count` shard objects are made as scene roots, laid out in a grid over the pane
///    (the extent of the pane's BoxCollider if it has one, else its scale), on `shard_layer`;
///    with a PhysicsWorld each gets a BoxCollider and a RigidBody of `shard_mass` and an
///    impulse of |force| newton-seconds pointing away from `point`, bent toward the force's
///    direction (no force: they just fall); without one they are plain objects;
///  - each shard is destroyed `shard_lifetime` seconds (scaled) later.
/// The pane object itself stays (the renderer draws it by state(): cracks, or nothing).
/// Bullet-proof glass is simply glass on layer 10 ("Glass"); nothing here treats it apart.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class GlassState { intact, cracked, shattered };

inline constexpr std::pair<std::string_view, GlassState> glass_state_entries[] = {
    {"intact", GlassState::intact},
    {"cracked", GlassState::cracked},
    {"shattered", GlassState::shattered},
};
inline const auto& enum_entries(GlassState) { return glass_state_entries; }

class BreakableGlass : public Behaviour {
public:
    using Listener = std::function<void()>;

    /// The first break request cracks the pane; the next one shatters it.
    bool crack_first = false;
    /// Shards made when the pane shatters [Limit: >= 0; 0 makes none].
    int shard_count = 8;
    /// Scaled seconds before the shards are removed [Limit: >= 0; 0 removes them this frame].
    float shard_lifetime = 3.0f;
    /// Kilograms per shard [Limit: > 0].
    float shard_mass = 0.2f;
    /// Layer of the shards (0 to 31), so bullets and the player can be kept from hitting them.
    int shard_layer = 0;

    GlassState state() const { return state_; }

    /// A hit at the pane's centre with no push.
    void request_break();
    /// A hit at `point` (world, metres) with `force` (newton-seconds, world frame) pushing the
    /// shards if this request shatters the pane.
    void request_break(glm::vec3 point, glm::vec3 force = {});

    void add_cracked_listener(Listener listener) { cracked_listeners_.push_back(std::move(listener)); }
    void add_shattered_listener(Listener listener) { shattered_listeners_.push_back(std::move(listener)); }
    /// Removes cracked and shattered listeners alike.
    void remove_all_listeners() {
        cracked_listeners_.clear();
        shattered_listeners_.clear();
    }

    static void describe(TypeBuilder<BreakableGlass>& t);

private:
    void shatter(glm::vec3 point, glm::vec3 force);
    void remove_colliders();
    /// `centre` and `size`: the pane's box in its own frame, before scaling.
    void spawn_shards(glm::vec3 centre, glm::vec3 size, glm::vec3 point, glm::vec3 force);
    static void raise(const std::vector<Listener>& listeners);

    std::vector<Listener> cracked_listeners_;
    std::vector<Listener> shattered_listeners_;
    GlassState state_ = GlassState::intact;
};

}  // namespace rg
