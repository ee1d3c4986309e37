#pragma once
/// The scene build list: which scenes the game has, by build index.
///
/// Read from `<content>/scenes/build.json`:
///
///     { "scenes": ["scenes/menu", "scenes/level1", "scenes/level2", "scenes/level3",
///                  "scenes/survival", "scenes/game_win"] }
///
/// Each entry is the asset name of a scene file. Index 0 is the front-end menu, 1 to 3 the
/// missions, 4 survival, and then the scene named "Game Win". Only the form of the names is
/// checked here: an entry whose file is missing is reported when it is loaded.

#include <string>
#include <string_view>
#include <vector>

namespace rg {

class Assets;

struct BuildList {
    std::vector<std::string> scenes;
    /// "" when read; otherwise the one message naming the file, the place and the reason.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Asset name of the build list file.
inline constexpr std::string_view build_list_asset = "scenes/build";

/// Reads the build list under the content folder of `assets`.
BuildList read_build_list(const Assets& assets);
/// Reads a build list from `text`, the file shown as `file`.
BuildList parse_build_list(std::string_view text, std::string_view file);

}  // namespace rg
