// The look behaviours' shared body, instantiated once for each look class.

#include "game/view/mouse_look.hpp"

#include <array>
#include <charconv>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/default_sensitivity.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/view/zoom_state.hpp"

namespace game {

namespace {

// Shortest text that reads back as the same float ("25", "17.5").
std::string float_text(float value) {
    // 32 characters are ample for a float's shortest form; std::to_string is the fallback should
    // the conversion still fail.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::to_string(value);
}

// Wraps by one turn at most, as a drag of more than a turn in one frame is not a thing.
float wrap_once(float degrees) {
    // 370 becomes 10 and -370 becomes -10, but 800 becomes 440 and is left to the clamp. Exactly
    // 360 stays.
    if (degrees < -360.0f) return degrees + 360.0f;
    if (degrees > 360.0f) return degrees - 360.0f;
    return degrees;
}

// The low limit is tested first, so limits given in the wrong order still have a defined result,
// unlike with std::clamp.
float clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }

glm::quat about(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

}  // namespace

// Looks the values up by `Self`, so every instance of one look class reads and writes the same
// struct.
template <class Self>
typename MouseLook<Self>::Shared& MouseLook<Self>::shared() const {
    return engine().template shared<Self>();
}

// A base of 20 gives 5 here and 20 again from fullSensitivity.
template <class Self>
void MouseLook<Self>::reduceSensitivity() {
    shared().sensitivityX = startSensitivtyX * 0.25f;
    shared().sensitivityY = startSensitivtyY * 0.25f;
}

template <class Self>
void MouseLook<Self>::fullSensitivity() {
    shared().sensitivityX = startSensitivtyX;
    shared().sensitivityY = startSensitivtyY;
}

// Wrapping comes first, so a yaw of 370 goes on at 10 instead of stopping at 360. The clamped
// angle is stored back: a pitch pushed to 70 is kept as 60, and dragging the other way responds at
// once.
template <class Self>
void MouseLook<Self>::Adjust360andClamp() {
    rotationX = clamp(wrap_once(rotationX), minimumX, maximumX);
    rotationY = clamp(wrap_once(rotationY), minimumY, maximumY);
}

template <class Self>
void MouseLook<Self>::KeyLookAround() {
    Adjust360andClamp();
    // Replaces the whole local rotation, which also removes the pitch of the frame before.
    if (rg::GameObject* holder = child.get()) holder->transform().set_local_rotation(about(rotationX, {0.0f, 1.0f, 0.0f}));
}

template <class Self>
void MouseLook<Self>::KeyLookUp() {
    Adjust360andClamp();
    // Multiplying on the right pitches about the already yawed side axis, so the view does not
    // roll. It builds on the current rotation: called twice without KeyLookAround between, it
    // would add the pitch twice.
    if (rg::GameObject* holder = child.get())
        holder->transform().set_local_rotation(holder->transform().local_rotation() * about(rotationY, {-1.0f, 0.0f, 0.0f}));
}

template <class Self>
void MouseLook<Self>::awake() {
    const float fallback = engine().template shared<DefaultSensitivity>().defaultSensitivity();
    sensitivity = engine().prefs().get_float(pref_keys::Sensitivity, fallback);
    engine().log().info("Sensitivity = " + float_text(sensitivity));
}

template <class Self>
void MouseLook<Self>::start() {
    if (rg::TouchControls* layer = controls()) layer->set_pointer_locked(true);
}

template <class Self>
rg::TouchControls* MouseLook<Self>::controls() {
    // Searched again while the reference is empty, so a layer that appears after `start` is still
    // found, at the cost of a search each frame in scenes without one.
    if (!controls_) controls_ = rg::TouchControls::find(engine().world());
    return controls_.get();
}

template <class Self>
void MouseLook<Self>::update() {
    Shared& values = shared();
    // Starting again from `sensitivity` every frame keeps the zoom division from building up.
    values.StandardSensitivityX = sensitivity;
    values.StandardSensitivityY = sensitivity;
    if (engine().template shared<ZoomState>().zoomed()) {
        // X is taken from Y before Y itself is divided. In the other order a sensitivity of 25
        // would give Y 9.62 but X 3.70.
        values.StandardSensitivityX = values.StandardSensitivityY / zoomDivisor;
        values.StandardSensitivityY = values.StandardSensitivityY / zoomDivisor;
    }
    const rg::SceneManager* scenes = engine().template system<rg::SceneManager>();
    // Without a scene manager the ordinary factor applies.
    const float factor = scenes && scenes->active_index() == 2 ? sceneTwoFactor : sceneFactor;
    values.sensitivityX = factor * values.StandardSensitivityX;
    values.sensitivityY = factor * values.StandardSensitivityY;

    // Without a touch-control layer in the scene there is nothing to look with.
    if (rg::TouchControls* layer = controls()) {
        // At 2.25 degrees per unit, an axis reading of 10 adds 22.5 degrees of yaw. An axis left
        // out by `Axis` keeps its angle, which is still clamped and applied below.
        if (Axis == Axes::MouseXandY || Axis == Axes::MouseX) rotationX += values.sensitivityX * layer->axis("Mouse X");
        if (Axis == Axes::MouseXandY || Axis == Axes::MouseY) rotationY += values.sensitivityY * layer->axis("Mouse Y");
    }
    Adjust360andClamp();
    // Yaw must be set before pitch is added. Both calls adjust the angles again, which changes
    // nothing with the default limits.
    KeyLookAround();
    KeyLookUp();
}

// Registers the shared members on the derived class's builder, so both look classes expose the
// same names.
template <class Self>
void MouseLook<Self>::describe_look(rg::TypeBuilder<Self>& t) {
    t.field("child", &MouseLook::child).doc("camera holder whose local rotation the look sets");
    t.field("Axis", &MouseLook::Axis);
    t.field("minimumX", &MouseLook::minimumX).units("degrees");
    t.field("maximumX", &MouseLook::maximumX).units("degrees");
    t.field("minimumY", &MouseLook::minimumY).units("degrees");
    t.field("maximumY", &MouseLook::maximumY).units("degrees");
    t.field("rotationX", &MouseLook::rotationX).units("degrees");
    t.field("rotationY", &MouseLook::rotationY).units("degrees");
    t.field("sensitivity", &MouseLook::sensitivity).doc("replaced by the stored \"Sensitivity\" at wake");
    t.field("startSensitivtyX", &MouseLook::startSensitivtyX);
    t.field("startSensitivtyY", &MouseLook::startSensitivtyY);
    t.method("reduceSensitivity", &MouseLook::reduceSensitivity);
    t.method("fullSensitivity", &MouseLook::fullSensitivity);
    t.method("Adjust360andClamp", &MouseLook::Adjust360andClamp);
    t.method("KeyLookAround", &MouseLook::KeyLookAround);
    t.method("KeyLookUp", &MouseLook::KeyLookUp);
}

// The member bodies exist only in this file, so another look class needs its own line here or it
// will not link.
template class MouseLook<MouseLookParent>;
template class MouseLook<MouseLookParentHelicopter>;

}  // namespace game
