#pragma once
/// WeaponSway: on the holder of the held weapon, lets the weapon lag behind the pointer's
/// motion and tilt with it. Each frame the holder's local position eases towards `def` moved
/// against this frame's "Mouse X"/"Mouse Y" (capped at `maxAmount`) and its local rotation
/// towards a tilt of the axes times `tiltAngle`; without motion it settles back to `def` and
/// no tilt. Reads the engine's own input axes (pointer motion and touch look drags).

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class WeaponSway : public rg::Behaviour {
public:
    float amount = 0.02f;       ///< metres of offset per unit of look axis
    float maxAmount = 0.03f;    ///< metres, cap of the offset on each axis
    float Smooth = 3.0f;        ///< position easing, per second
    float SmoothRotation = 2.0f;///< rotation easing, per second
    float tiltAngle = 2.0f;     ///< degrees of tilt per unit of look axis
    glm::vec3 def{0.0f};        ///< the holder's rest local position, taken at level start

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<WeaponSway>& t);
};

}  // namespace game
