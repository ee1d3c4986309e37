#pragma once
/// AnimationClip: an asset of curves over clip time, events and root motion. Data only; an
/// Animator or a ClipPlayer plays it on an object.
///
/// Each curve drives one property of the animated object or of a descendant found by a path of
/// child names relative to it ("Group/Main/Root_M"; "" is the object itself). Properties:
///   position.x|y|z   local position, metres
///   rotation.x|y|z   local rotation as Euler angles, degrees (Z, then X, then Y)
///   scale.x|y|z      local scale
///   active           the object's active flag (on at 0.5 and above)
///   Type.name        a float a component of registered type `Type` exposes by name
///                    (see FloatProperties)
/// Root motion curves give the root's displacement since clip time 0, in the root's own axes
/// (position.x|y|z, metres) and its turn about Y (rotation.y, degrees); they are never written
/// to the transform but handed to the Animator per frame.

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/anim/animation_curve.hpp"

namespace rg {

enum class ClipProperty {
    position_x, position_y, position_z,
    rotation_x, rotation_y, rotation_z,
    scale_x, scale_y, scale_z,
    active,
    component_float,
};

/// What one curve drives: a property of the object at `path`.
struct PropertyBinding {
    std::string path;
    ClipProperty property = ClipProperty::position_x;
    std::string component;  ///< registered type name, for component_float only
    std::string name;       ///< property name, for component_float only

    friend auto operator<=>(const PropertyBinding&, const PropertyBinding&) = default;
    friend bool operator==(const PropertyBinding&, const PropertyBinding&) = default;
};

/// Reads a property name ("position.y", "active", "Light.intensity"); nullopt if malformed.
std::optional<PropertyBinding> parse_property(std::string_view path, std::string_view property);
/// The file spelling of a binding's property ("position.y", "Light.intensity").
std::string property_name(const PropertyBinding& binding);

struct ClipCurve {
    PropertyBinding binding;
    AnimationCurve curve;
};

/// The argument an event hands to its method: none, a float, an int or a string.
using ClipEventArg = std::variant<std::monostate, float, int, std::string>;

/// A by-name call to the behaviours of the animated object at a clip time.
struct ClipEvent {
    float time = 0.0f;  ///< seconds of clip time, in [0, length]
    std::string method;
    ClipEventArg arg;
};

/// Root displacement curves; a missing curve means no motion on that axis.
struct RootMotionCurves {
    std::optional<AnimationCurve> position_x, position_y, position_z;
    std::optional<AnimationCurve> rotation_y;
    bool any() const { return position_x || position_y || position_z || rotation_y; }
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  ///< seconds [Limit: > 0]
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;
    RootMotionCurves root_motion;

    /// Building in code (tests, tools).
    AnimationClip& add_curve(std::string path, ClipProperty property, AnimationCurve curve);
    AnimationClip& add_component_curve(std::string path, std::string component, std::string property, AnimationCurve curve);
    AnimationClip& add_event(float time, std::string method, ClipEventArg arg = {});
};

using ClipHandle = std::shared_ptr<const AnimationClip>;

}  // namespace rg
