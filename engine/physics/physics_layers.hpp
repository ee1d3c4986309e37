#pragma once
/// Layers as physics sees them: masks for queries and the collision matrix.
///
/// The layer names live in the engine's layer table (engine/scene/layers.hpp), which the game
/// installs at start-up; the engine itself knows only 0 "Default".
/// A collider's layer is its game object's layer; a rigid body with colliders on several
/// objects collides with other objects by the layer of the body's own object.

#include <cstdint>

#include "engine/object/game_object.hpp"
#include "engine/scene/layers.hpp"

namespace rg {

/// One bit per layer: bit i set means layer i is included.
using LayerMask = std::uint32_t;
inline constexpr LayerMask all_layers = 0xFFFFFFFFu;

/// The mask with only `layer` set [Limit: 0 to 31; anything else gives an empty mask].
constexpr LayerMask layer_bit(int layer) {
    return layer >= 0 && layer < layer_count ? LayerMask{1} << layer : LayerMask{0};
}
constexpr bool mask_has(LayerMask mask, int layer) { return (mask & layer_bit(layer)) != 0; }

/// Which pairs of layers collide (and touch triggers). Symmetric; every pair collides at first.
class CollisionMatrix {
public:
    CollisionMatrix() {
        for (auto& row : rows_) row = all_layers;
    }
    /// Out-of-range layers are ignored.
    void set(int a, int b, bool collide) {
        if (layer_bit(a) == 0 || layer_bit(b) == 0) return;
        if (collide) {
            rows_[a] |= layer_bit(b);
            rows_[b] |= layer_bit(a);
        } else {
            rows_[a] &= ~layer_bit(b);
            rows_[b] &= ~layer_bit(a);
        }
    }
    bool collides(int a, int b) const { return layer_bit(a) != 0 && mask_has(rows_[a], b); }
    /// The layers that layer `a` collides with.
    LayerMask mask_of(int a) const { return layer_bit(a) != 0 ? rows_[a] : 0; }

private:
    LayerMask rows_[layer_count];
};

}  // namespace rg
