#pragma once
/// Light: a light source as the renderer reads it. Game behaviours change these values freely
/// each frame (a flickering lamp, a muzzle flash); the renderer reads them after late_update.
/// Whether the light is on is the behaviour's enabled flag ("enabled" in content files).
///
/// A directional light shines along its object's forward (+Z) from infinitely far away; a
/// point light from its object's position up to `range`; a spot light in a cone of
/// `spot_angle` degrees (full angle) around forward, up to `range`.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class LightType { directional, point, spot };

constexpr std::array<std::pair<std::string_view, LightType>, 3> enum_entries(LightType) {
    return {{{"directional", LightType::directional}, {"point", LightType::point}, {"spot", LightType::spot}}};
}

class Light : public Behaviour {
public:
    LightType type = LightType::point;
    Color colour = Color::white();
    float intensity = 1.0f;      ///< multiplier of colour [Limit: >= 0]
    float range = 10.0f;         ///< metres (point and spot) [Limit: >= 0]
    float spot_angle = 30.0f;    ///< degrees, full cone (spot) [Limit: 1 to 179]
    bool shadows = false;        ///< casts shadows
    /// Asset name of a lens flare drawn at the light, or "" for none.
    std::string flare;
    float flare_brightness = 1.0f;  ///< [Limit: >= 0]

    static void describe(TypeBuilder<Light>& t);
};

}  // namespace rg
