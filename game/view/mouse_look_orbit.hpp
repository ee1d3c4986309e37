#pragma once
/// MouseLookOrbit: the scope camera's own look. After every frame update it adds the engine's
/// pointer axes to a yaw and a pitch ("Mouse X" × xSpeed × 0.02, minus "Mouse Y" × ySpeed ×
/// 0.02), wraps the pitch once by 360 and clamps it to [yMinLimit, yMaxLimit], then eases the
/// local rotation towards (pitch, yaw, 0) by frame time × zoomDampening. The speeds are
/// class-wide: SniperScope sets them to the field of view of each zoom step. Holding Escape
/// shows the pointer.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class MouseLookOrbit : public rg::Behaviour {
public:
    /// Class-wide values (`engine.shared<MouseLookOrbit>()`), kept across level loads.
    struct Shared {
        float xSpeed = 200.0f;  ///< degrees per 50 units of "Mouse X"
        float ySpeed = 200.0f;  ///< degrees per 50 units of "Mouse Y"
    };

    int yMinLimit = -60;  ///< degrees
    int yMaxLimit = 60;   ///< degrees
    float zoomDampening = 10.0f;  ///< easing rate, per second
    float xDeg = 0.0f;    ///< accumulated yaw, degrees
    float yDeg = 2.5f;    ///< accumulated pitch, degrees

    void late_update() override;

    static void describe(rg::TypeBuilder<MouseLookOrbit>& t);
};

}  // namespace game
