#pragma once
/// ImageEffect: one full-screen pass a camera applies after drawing its view (colour grading,
/// a damage vignette, blur while paused). A camera keeps an ordered list of them; the renderer
/// reads the list each frame and runs the active ones from the lowest pass order up.
///
/// Parameters are named values the effect's shader reads: floats, colours, and texture asset
/// names (a look-up table, a noise texture). Unknown names are simply absent: the renderer uses
/// the shader's own default for any parameter that is not set.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"

namespace rg {

struct ImageEffect {
    std::string name;     ///< unique within one camera; also the shader's asset name
    bool enabled = true;  ///< switched by the game (e.g. a vignette only while hurt)
    int order = 0;        ///< pass order: lower runs first; equal orders keep insertion order
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colours;
    std::map<std::string, std::string, std::less<>> textures;

    /// The named value, or `fallback` when it was never set.
    float float_or(std::string_view param, float fallback) const {
        auto it = floats.find(param);
        return it == floats.end() ? fallback : it->second;
    }
    Color colour_or(std::string_view param, Color fallback) const {
        auto it = colours.find(param);
        return it == colours.end() ? fallback : it->second;
    }
    std::string texture_or(std::string_view param, std::string_view fallback) const {
        auto it = textures.find(param);
        return it == textures.end() ? std::string(fallback) : it->second;
    }
};

/// The effects the renderer has a shader for ("Grayscale", "Vignette", "NightVision",
/// "KawaseBlur"); any other name is listed but skipped with a warning when drawn. Behaviours
/// that need a shader ask this before they switch themselves on.
inline bool image_effect_shader_known(std::string_view name) {
    constexpr std::array<std::string_view, 4> known{"Grayscale", "Vignette", "NightVision", "KawaseBlur"};
    for (std::string_view k : known)
        if (k == name) return true;
    return false;
}

}  // namespace rg
