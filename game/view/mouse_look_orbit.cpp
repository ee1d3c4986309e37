/*
 * Accumulates pointer movement into a yaw and a pitch and eases the object's local rotation
 * towards them after each frame update. The angles stay in fields between frames, while the speeds
 * are read afresh from the class-wide values. SniperScope rewrites those speeds with each zoom
 * step, so a narrower view turns more slowly.
 */
#include "game/view/mouse_look_orbit.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/touch_controls.hpp"

namespace game {

void MouseLookOrbit::late_update() {
    const rg::Input& input = engine().input();
    const Shared& speeds = engine().shared<MouseLookOrbit>();
    xDeg += input.axis("Mouse X") * speeds.xSpeed * 0.02f;
    yDeg -= input.axis("Mouse Y") * speeds.ySpeed * 0.02f;
    // A pitch of -370 becomes -10 and passes the clamp, instead of being pinned at yMinLimit.
    if (yDeg < -360.0f) yDeg += 360.0f;
    if (yDeg > 360.0f) yDeg -= 360.0f;
    // std::clamp needs its upper bound not below the lower one; with limits 10 and 5 the pitch is
    // held at 10.
    yDeg = std::clamp(yDeg, static_cast<float>(yMinLimit), static_cast<float>(std::max(yMinLimit, yMaxLimit)));

    const glm::quat wanted = rg::euler_degrees({yDeg, xDeg, 0.0f});
    // At a rate of 10, a 0.02 s frame covers 0.2 of the remaining turn; the cap stops a long frame
    // from overshooting.
    const float step = std::clamp(engine().time().delta_time() * zoomDampening, 0.0f, 1.0f);
    transform().set_local_rotation(glm::normalize(glm::lerp(transform().local_rotation(), wanted, step)));

    if (input.key(rg::Key::escape))
        if (rg::TouchControls* layer = rg::TouchControls::find(engine().world())) layer->set_pointer_locked(false);
}

void MouseLookOrbit::describe(rg::TypeBuilder<MouseLookOrbit>& t) {
    t.field("yMinLimit", &MouseLookOrbit::yMinLimit).units("degrees");
    t.field("yMaxLimit", &MouseLookOrbit::yMaxLimit).units("degrees");
    t.field("zoomDampening", &MouseLookOrbit::zoomDampening).min(0).units("per second");
    t.field("xDeg", &MouseLookOrbit::xDeg).units("degrees");
    t.field("yDeg", &MouseLookOrbit::yDeg).units("degrees");
}

}  // namespace game
