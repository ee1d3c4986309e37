#pragma once
/// LensFlare: a flare drawn where its object is on screen (the sun, a flare on a light pole),
/// as the renderer reads it. On while the behaviour is enabled.

#include <string>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class LensFlare : public Behaviour {
public:
    float brightness = 1.0f;  ///< [Limit: >= 0]
    Color colour = Color::white();
    /// Asset name of the flare's look, or "" for none (draws nothing).
    std::string flare;

    static void describe(TypeBuilder<LensFlare>& t);
};

}  // namespace rg
