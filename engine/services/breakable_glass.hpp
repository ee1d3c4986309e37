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
///  - `shard_count` shard objects are made as scene roots named "<pane name> Shard <n>", one per
///    cell of a grid over the pane's box (pane_box()), on `shard_layer`. Each piece is as thin as
///    the pane and fills `shard_fill` of its cell, so the pieces never rest on one another and
///    the grid falls apart at once; each is rolled a few degrees in the pane's plane, so the
///    pieces read as broken glass rather than tiles. All share one size, shard_size();
///  - with a PhysicsWorld each gets a BoxCollider of that size and a RigidBody of `shard_mass`,
///    a slight tumble, and an impulse of |force| newton-seconds pointing away from `point`,
///    bent toward the force's direction (no force: they just fall); without one they are plain
///    objects;
///  - each shard is destroyed `shard_lifetime` seconds (scaled) later.
/// The pane object itself stays.
///
/// Drawing (a RenderAdjuster, see render_adjuster.hpp): every renderer of the pane's object and
/// below it is clear glass while intact, cracked glass once cracked, and not drawn once
/// shattered. The renderers on the pane's own object are stretched over pane_box(), so the glass
/// is seen where it stops shots; a pane with no MeshRenderer of its own is drawn as that box in
/// plain glass (until it shatters). Once shattered, each of its shards still alive and active
/// is drawn as a thin box of shard_size(), in the colour of the pane's own renderer (else plain
/// glass) at alpha 0.5.
/// Bullet-proof glass is simply glass on layer 10 ("Glass"); nothing here treats it apart.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/ref.hpp"
#include "engine/render_data/render_adjuster.hpp"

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

class GameObject;

class BreakableGlass : public RenderAdjuster {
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

    /// Share of its grid cell a shard fills along the pane, so neighbours start apart.
    static constexpr float shard_fill = 0.8f;

    GlassState state() const { return state_; }

    /// The pane's box in its own frame, before scaling (metres): its BoxCollider's centre and
    /// size when it has one, else a unit box at its origin. This is what is drawn, what stops
    /// rays until the pane shatters, and what the shards are cut from.
    struct Box {
        glm::vec3 centre{0.0f};
        glm::vec3 size{1.0f};
    };
    Box pane_box() const;
    /// Size in metres (along the pane, up it, through it) of every shard of the shatter;
    /// zero before the pane has shattered or when it made no shards.
    glm::vec3 shard_size() const { return shard_size_; }
    /// The shards this pane made, in the order made; a handle reads empty once its shard is
    /// destroyed.
    const std::vector<Ref<GameObject>>& shards() const { return shards_; }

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

    /// The look described above, for this frame.
    void adjust_rendering(RenderAdjustment& adjustment) const override;

    static void describe(TypeBuilder<BreakableGlass>& t);

private:
    void shatter(glm::vec3 point, glm::vec3 force);
    void remove_colliders();
    void spawn_shards(const Box& box, glm::vec3 point, glm::vec3 force);
    static void raise(const std::vector<Listener>& listeners);

    std::vector<Listener> cracked_listeners_;
    std::vector<Listener> shattered_listeners_;
    GlassState state_ = GlassState::intact;
    glm::vec3 shard_size_{0.0f};
    std::vector<Ref<GameObject>> shards_;
};

}  // namespace rg
