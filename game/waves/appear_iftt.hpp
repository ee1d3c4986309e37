#pragma once
// AppearIFTT ("appear if this, then that"): holds its direct children back until a watched enemy
// dies, the player comes within `minDistance`, or `delayTime` has passed.

#include <array>
#include <string_view>
#include <utility>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class AppearIFTT : public rg::Behaviour {
public:
    enum class enumTrackingMode { enemeyKilled = 0, minDistance = 1, timeDelay = 2 };

    enumTrackingMode trackingMode = enumTrackingMode::enemeyKilled;
    /// The watched enemy (mode enemeyKilled); it reports its death with "ObjectDeactivated".
    rg::Ref<rg::GameObject> child;
    /// Metres (mode minDistance).
    float minDistance = 0.0f;
    /// Seconds (mode timeDelay).
    float delayTime = 0.0f;

    bool activated = false;
    rg::Ref<rg::Transform> player;

    void start() override;
    void update() override;
    /// The watched enemy died.
    void ObjectDeactivated();

    static void describe(rg::TypeBuilder<AppearIFTT>& t);

private:
    rg::Routine AppearAfterDelay();
};

constexpr std::array<std::pair<std::string_view, AppearIFTT::enumTrackingMode>, 3> enum_entries(
    AppearIFTT::enumTrackingMode) {
    using M = AppearIFTT::enumTrackingMode;
    return {{{"enemeyKilled", M::enemeyKilled}, {"minDistance", M::minDistance}, {"timeDelay", M::timeDelay}}};
}

}  // namespace game
