#pragma once
// DelayedWaveStart: a part of a wave that appears `delaySeconds` after the wave is placed. Its
// children are held back from the moment it wakes, so the wave does not count them.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class DelayedWaveStart : public rg::Behaviour {
public:
    /// Seconds of game time [Limit: >= 0].
    float delaySeconds = 5.0f;

    void awake() override;

    static void describe(rg::TypeBuilder<DelayedWaveStart>& t);

private:
    rg::Routine ReleaseChildren();
};

}  // namespace game
