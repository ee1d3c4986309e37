/*
 * Eases a transform each frame towards a pose computed from the mouse axes. start() has to run
 * before update(), because every offset is measured from the position it captures. No velocity is
 * kept: each frame blends from the transform's current pose, so the lag lives in the transform
 * itself.
 */
#include "game/view/weapon_sway.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace game {

void WeaponSway::start() { def = transform().local_position(); }

void WeaponSway::update() {
    const rg::Input& input = engine().input();
    const float dt = engine().time().delta_time();

    // At the defaults an axis value of 1 gives -0.02, while 2 gives -0.04, which is cut to -0.03.
    const float offset_x = std::clamp(-input.axis("Mouse X") * amount, -maxAmount, maxAmount);
    const float offset_y = std::clamp(-input.axis("Mouse Y") * amount, -maxAmount, maxAmount);
    const glm::vec3 target = def + glm::vec3(offset_x, offset_y, 0.0f);
    // Capping the factor at 1 stops a long frame from overshooting: at Smooth 3, 0.5 s gives 1.5,
    // cut to 1.
    transform().set_local_position(glm::mix(transform().local_position(), target, std::clamp(dt * Smooth, 0.0f, 1.0f)));

    const glm::quat tilt = rg::euler_degrees({input.axis("Mouse Y") * tiltAngle, 0.0f, input.axis("Mouse X") * tiltAngle});
    transform().set_local_rotation(glm::slerp(transform().local_rotation(), tilt, std::clamp(dt * SmoothRotation, 0.0f, 1.0f)));
}

void WeaponSway::describe(rg::TypeBuilder<WeaponSway>& t) {
    t.field("amount", &WeaponSway::amount).units("metres per axis unit");
    // std::clamp needs its lower bound no higher than its upper one, so the cap must not be
    // negative.
    t.field("maxAmount", &WeaponSway::maxAmount).min(0).units("metres");
    t.field("Smooth", &WeaponSway::Smooth).min(0).units("per second");
    t.field("SmoothRotation", &WeaponSway::SmoothRotation).min(0).units("per second");
    t.field("tiltAngle", &WeaponSway::tiltAngle).units("degrees per axis unit");
    t.field("def", &WeaponSway::def).doc("rest local position, taken at level start");
}

}  // namespace game
