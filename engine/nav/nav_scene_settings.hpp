#pragma once
/// The "navigation" object of a scene file's "settings": how the scene's mesh is baked and how
/// large its crowd is.
///
///     "settings": {"navigation": {"agent_radius": 0.4, "agent_height": 2.0, "max_climb": 0.4,
///                                 "max_slope": 45, "cell_size": 0.3, "cell_height": 0.2,
///                                 "min_region_area": 2, "cache": true,
///                                 "max_agents": 2048, "max_agent_radius": 2}}
///
/// Every key is optional; a missing key keeps its default (the NavBuildSettings and
/// NavCrowdSettings defaults; cache: false). Lengths are metres, max_slope is degrees,
/// min_region_area square metres. "max_agents" is how many NavMeshAgents the crowd holds at
/// once, a whole number from 1 to 8192; "max_agent_radius" the largest agent radius it plans
/// for, above 0 and at most 10 m.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/nav/nav_build_input.hpp"

namespace rg {

/// The crowd's size. Read from a scene's settings; NavigationWorld starts with the defaults.
struct NavCrowdSettings {
    static constexpr int default_max_agents = 1024;
    /// Highest max_agents a scene may ask for. Detour's crowd indexes its neighbour grid with
    /// 16-bit numbers, four entries per agent, so it breaks above 16,383 agents; half that
    /// leaves room and keeps a mistyped value to about 14 MB of crowd (some 1.7 kB an agent).
    static constexpr int max_agents_limit = 8192;
    static constexpr float default_max_agent_radius = 2.0f;
    /// Highest max_agent_radius a scene may ask for, metres. A joining agent is looked for on
    /// the mesh within twice this and neighbours are bucketed in cells of three times it: much
    /// larger, agents snap onto floors far from where they stand and neighbour searches see
    /// half the level.
    static constexpr float max_agent_radius_limit = 10.0f;

    /// Agents the crowd holds at once [Limit: 1 to max_agents_limit]; agents enabled beyond it
    /// stay put (see NavigationWorld).
    int max_agents = default_max_agents;
    /// The largest agent radius the crowd plans for, metres [Limit: above 0, at most
    /// max_agent_radius_limit]; a larger agent radius is clamped to it.
    float max_agent_radius = default_max_agent_radius;

    bool operator==(const NavCrowdSettings&) const = default;
};

struct NavSceneSettings {
    NavBuildSettings build;
    /// Bake through the cache folder (see NavigationWorld::cache_folder).
    bool use_cache = false;
    NavCrowdSettings crowd;
};

struct NavSceneSettingsRead {
    NavSceneSettings settings;
    /// One message per bad setting, in the content loader's form "<file>: <place>: <reason>",
    /// the place being the setting's JSON pointer:
    ///     "content/scenes/yard.json: /settings/navigation/cell_size: is 0, must be above 0 and at most 10; using 0.3"
    ///     "content/scenes/yard.json: /settings/navigation/max_agents: is 2.5, must be a whole number from 1 to 8192; using 1024"
    /// A key we do not know is ignored; a value of the wrong type or out of range takes its
    /// default. A "navigation" value that is not an object gives one message (at
    /// /settings/navigation) and all defaults.
    std::vector<std::string> errors;
};

/// Reads `navigation`, the value of settings.navigation in the scene file shown as `file` in
/// messages.
NavSceneSettingsRead read_nav_scene_settings(const nlohmann::json& navigation, std::string_view file);

}  // namespace rg
