/*
 * Translates property names to bindings and back, and offers calls for building clips in code.
 * Both directions share one table of built-in names; what is not in it is treated as a component
 * type and field joined by a dot.
 */
#include "engine/anim/animation_clip.hpp"

#include <array>
#include <utility>

namespace rg {

namespace {
struct BuiltIn {
    std::string_view name;
    ClipProperty property;
};
constexpr std::array<BuiltIn, 10> built_ins{{
    {"position.x", ClipProperty::position_x},
    {"position.y", ClipProperty::position_y},
    {"position.z", ClipProperty::position_z},
    {"rotation.x", ClipProperty::rotation_x},
    {"rotation.y", ClipProperty::rotation_y},
    {"rotation.z", ClipProperty::rotation_z},
    {"scale.x", ClipProperty::scale_x},
    {"scale.y", ClipProperty::scale_y},
    {"scale.z", ClipProperty::scale_z},
    {"active", ClipProperty::active},
}};
}  // namespace

// Built-in names are tried first, and `path` is stored without a check. Other names need exactly
// one dot with text on both sides: "Lamp.glow" gives component "Lamp" and name "glow", while
// "glow", ".glow", "Lamp." and "A.b.c" give nullopt. Whether such a component exists is not
// checked here.
std::optional<PropertyBinding> parse_property(std::string_view path, std::string_view property) {
    PropertyBinding b;
    b.path = std::string(path);
    for (const auto& entry : built_ins)
        if (entry.name == property) {
            b.property = entry.property;
            return b;
        }
    const auto dot = property.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == property.size() ||
        property.find('.', dot + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view component = property.substr(0, dot);
    // The built-in families are reserved: "position.w" is a typo, not a component.
    if (component == "position" || component == "rotation" || component == "scale") return std::nullopt;
    b.property = ClipProperty::component_float;
    b.component = std::string(component);
    b.name = std::string(property.substr(dot + 1));
    return b;
}

// The inverse of parse_property for the bindings it returns; the path is not part of the text.
std::string property_name(const PropertyBinding& binding) {
    if (binding.property == ClipProperty::component_float) return binding.component + "." + binding.name;
    for (const auto& entry : built_ins)
        if (entry.property == binding.property) return std::string(entry.name);
    return {};
}

// Returns the clip so that calls can be chained. Unlike read_clip, it does not refuse a second
// curve for the same property.
AnimationClip& AnimationClip::add_curve(std::string path, ClipProperty property, AnimationCurve curve) {
    PropertyBinding b;
    b.path = std::move(path);
    b.property = property;
    curves.push_back({std::move(b), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::add_component_curve(std::string path, std::string component, std::string property,
                                                  AnimationCurve curve) {
    PropertyBinding b{std::move(path), ClipProperty::component_float, std::move(component), std::move(property)};
    curves.push_back({std::move(b), std::move(curve)});
    return *this;
}

// The time is not compared with the clip's length, and events stay in the order they were added.
AnimationClip& AnimationClip::add_event(float time, std::string method, ClipEventArg arg) {
    events.push_back({time, std::move(method), std::move(arg)});
    return *this;
}

}  // namespace rg
