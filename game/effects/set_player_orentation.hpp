#pragma once
// SetPlayerOrentation: on the player rig of a mission. When the level starts it turns the rig
// to face the way the wave it starts with comes from: the wave director's `startWave` (1 for a
// fresh start, later when resuming from a stored checkpoint) picks a yaw from the mission's
// table. A start wave outside the table leaves the rig as the scene placed it.

#include <optional>

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class SetPlayerOrentation : public rg::Behaviour {
public:
    /// The rig's yaw in degrees for a level started at `startWave`, or none for a wave outside
    /// the table (1 to 8).
    static std::optional<float> yaw_for_start_wave(int startWave);

    void start() override;

    static void describe(rg::TypeBuilder<SetPlayerOrentation>& t);
};

}  // namespace game
