#pragma once
// WaveHealthMultiplier: strengthens the older zombies (ZombieAI) tagged "Enemy" when the level
// starts; current zombies are left alone.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class WaveHealthMultiplier : public rg::Behaviour {
public:
    /// Added to each older zombie's `extraHeath`.
    float healthAdjustment = 0.0f;
    /// Multiplies each older zombie's `speed`.
    float speedAdjustment = 1.0f;

    void start() override;

    static void describe(rg::TypeBuilder<WaveHealthMultiplier>& t);
};

}  // namespace game
