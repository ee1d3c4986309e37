#pragma once
// The content check (`rearguard --check-content`): loads what a play-through would load, up
// front, so a broken or missing file is found before anyone plays into it.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace rg {
class Engine;
}

namespace rg::app {

/// What a content check found and how much it read.
struct ContentCheckReport {
    /// One line per problem, in the order found: "<file>: <place>: <reason>". The place is a
    /// line and column or a JSON pointer when the loader gives one, otherwise the object
    /// ("object \"Wave 1/Zombie\"") and the component type that names the asset.
    std::vector<std::string> problems;
    std::size_t scenes = 0;        ///< build list entries
    std::size_t templates = 0;     ///< templates loaded
    std::size_t controllers = 0;   ///< animator controllers loaded
    std::size_t clips = 0;         ///< animation clips loaded
    std::size_t sounds = 0;        ///< sounds named (each loaded once)
    std::size_t mixers = 0;        ///< mixers named

    bool ok() const { return problems.empty(); }
    /// "Checked <folder>: 5 scenes, 12 templates, ... and 1 mixer: no problems" (or "...: 2 problems").
    std::string summary(const std::filesystem::path& folder) const;
};

/// Loads, through the engine's own loaders, every scene of the build list; every template,
/// animator controller and clip they name (directly or through templates); every sound and
/// mixer group their components name; and every asset a component type used in any of them
/// declares with `TypeBuilder::requires_asset` (with what those load in turn). Warnings and
/// errors the engine logs meanwhile count as problems too. Nothing joins the world and no frame
/// runs. `engine` must have the engine services installed (`install_engine_services`) and the
/// component types registered that the content uses; its log sink is replaced for the check.
ContentCheckReport check_content(Engine& engine);

/// `--check-content`: sets up an engine as the game does (engine services with the silent
/// sound device, the game's types; no window, no preferences), checks `content`, and prints each
/// problem and then the summary on `out`, one line each. Returns 0 if there is no problem, 1
/// otherwise.
int run_content_check(const std::filesystem::path& content, std::ostream& out);

}  // namespace rg::app
