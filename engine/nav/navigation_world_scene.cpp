// NavigationWorld's scene bakes: settings from the scene file, geometry from the world.

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_scene_input.hpp"
#include "engine/nav/navigation_world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"

namespace rg {

namespace {

// Turns the active scene into a navigation mesh. A scene load raises the load count and starts a
// bake, which looks up the scene's settings and either drops the mesh or hands the parsed settings
// to the second overload. That one sizes the crowd, collects the world's geometry and bakes it
// directly or through the cache folder.
std::string active_scene_name(const Engine& engine) {
    const SceneManager* scenes = engine.system<SceneManager>();
    return scenes ? scenes->active_name() : std::string();
}

}  // namespace

// A folder set by hand wins. Otherwise preferences at data/prefs.json give data/navcache, and an
// empty result makes bake_scene bake uncached.
std::filesystem::path NavigationWorld::cache_folder() const {
    if (!cache_folder_.empty()) return cache_folder_;
    const std::filesystem::path& prefs_file = engine_.prefs().path();
    if (prefs_file.empty()) return {};
    return prefs_file.parent_path() / "navcache";
}

void NavigationWorld::scene_loaded() {
    // Raised before the bake, which re-adds agents: by then their last full-crowd warning must
    // belong to an older load.
    ++scene_serial_;
    bake_scene();
}

NavBakeResult NavigationWorld::bake_scene() {
    const SceneManager* scenes = engine_.system<SceneManager>();
    const nlohmann::json* navigation = nullptr;
    if (scenes && scenes->active_settings().is_object()) {
        const auto it = scenes->active_settings().find("navigation");
        if (it != scenes->active_settings().end()) navigation = &*it;
    }
    if (!navigation) {
        clear();
        NavBakeResult r;
        r.error = "no navigation settings";
        return r;
    }
    NavSceneSettingsRead read = read_nav_scene_settings(*navigation, scenes->active_file());
    // Errors do not stop the bake, since each bad setting has already taken its default.
    for (const std::string& message : read.errors) engine_.log().error(message);
    return bake_scene(read.settings);
}

NavBakeResult NavigationWorld::bake_scene(const NavSceneSettings& settings) {
    // The bake makes the crowd afresh, with this size.
    crowd_ = within_limits(settings.crowd);
    const NavBuildInput input = collect_scene_nav_input(engine_.world(), settings.build, engine_.log());
    const std::filesystem::path folder = settings.use_cache ? cache_folder() : std::filesystem::path();
    const NavBakeResult r = folder.empty() ? bake(input) : bake_cached(input, folder);
    // A failed bake has logged its own warning, so nothing is added here.
    if (r.ok)
        engine_.log().info("Navigation mesh baked for scene '" + active_scene_name(engine_) + "': " +
                           std::to_string(r.polygon_count) + " polygons, " + std::to_string(r.link_count) + " links");
    return r;
}

}  // namespace rg
