#pragma once
/// The "navigation" object of a scene file's "settings": how the scene's mesh is baked.
///
///     "settings": {"navigation": {"agent_radius": 0.4, "agent_height": 2.0, "max_climb": 0.4,
///                                 "max_slope": 45, "cell_size": 0.3, "cell_height": 0.2,
///                                 "min_region_area": 2, "cache": true}}
///
/// Every key is optional; a missing key keeps the NavBuildSettings default (cache: false).
/// Lengths are metres, max_slope is degrees, min_region_area square metres.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_build_input.hpp"

namespace rg {

struct NavSceneSettings {
    NavBuildSettings build;
    /// Bake through the cache folder (see NavigationWorld::cache_folder).
    bool use_cache = false;
};

struct NavSceneSettingsRead {
    NavSceneSettings settings;
    /// One message per bad setting, in the content loader's form "<file>: <place>: <reason>",
    /// the place being the setting's JSON pointer:
    ///     "content/scenes/yard.json: /settings/navigation/cell_size: is 0, must be above 0 and at most 10; using 0.3"
    /// A key we do not know is ignored; a value of the wrong type or out of range takes its
    /// default. A "navigation" value that is not an object gives one message (at
    /// /settings/navigation) and all defaults.
    std::vector<std::string> errors;
};

/// Reads `navigation`, the value of settings.navigation in the scene file shown as `file` in
/// messages.
NavSceneSettingsRead read_nav_scene_settings(const nlohmann::json& navigation, std::string_view file);

}  // namespace rg
