#pragma once
/// SceneLighting: a scene's RenderSettings written in content ("SceneLighting" component).
/// The renderer uses the first active, enabled one in hierarchy order, else the class-wide
/// `engine.shared<RenderSettings>()` (DrawListGatherer::render_settings); see
/// render_settings.hpp for what each value does.

#include "engine/object/behaviour.hpp"
#include "engine/render/render_settings.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class TypeRegistry;

class SceneLighting : public Behaviour {
public:
    RenderSettings settings;

    static void describe(TypeBuilder<SceneLighting>& t);
};

/// Registers "SceneLighting". Call once per engine.
void register_render_types(TypeRegistry& types);

}  // namespace rg
