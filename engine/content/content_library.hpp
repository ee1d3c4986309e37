#pragma once
/// ContentLibrary: builds scenes and templates from content files, and keeps the templates.
///
/// The file format is described in engine/content/README.md. In short: a scene file is
/// `{"scene": "Name", "objects": [...], "settings": {...}}`, a template file is
/// `{"template": "Name", "root": {...}}`, objects carry name, id, tag, layer, active, position,
/// rotation, scale, components and children, and `{"template": "Folder/Name", ...}` in place of
/// an object puts a copy of that template there, with overrides.
///
/// Loading builds detached trees: objects that are in no world and run nothing. References
/// between objects are resolved once the whole file is built. A scene's roots are then handed
/// to the caller, who moves them into the world in file order (the scene manager does), so
/// `awake` and `on_enable` run in file order with every reference already in place.
///
/// Templates are loaded on first use and kept by asset name for the library's lifetime (give
/// the library the engine's lifetime: the scene manager owns one); a template's root object is
/// an inert prototype that `instantiate` clones, and `{"template": ...}` references in fields
/// point at it.
///
/// Bad files are refused with one message: "<file>: <place>: <reason>", the place being a line
/// and column for syntax errors and a JSON pointer ("/objects/2/components/0/speed") otherwise.
/// A refused file creates nothing and caches nothing, not even the templates it loaded on the
/// way. A number outside the limits its field declares (see engine/reflect/field_limits.hpp)
/// does not refuse the file: the field keeps its value, and once the load succeeds the engine
/// log gets one warning per such field, "<file>: <pointer>: is -2, must be at least 0; using
/// 1.5" (a template's, once, when it is first read). Nothing here throws. Main thread only (objects and handles are not thread-safe); a
/// background load parses text on a worker with `parse_content_text` and builds here.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/assets.hpp"
#include "engine/content/content_text.hpp"
#include "engine/object/game_object.hpp"

namespace rg {

class Engine;

/// Most objects one load may create: 100000. A load is one scene file, or one template asked
/// for from outside, with every object it makes on the way: its own, the copies of templates
/// it places, and the prototypes of the templates it reads for them. The game's levels make a
/// few hundred; 100000 leaves a wide margin for real levels while keeping a crafted set of
/// small files, each copying the next ten times, from expanding into millions of objects
/// (refused at the limit, such a load peaks some 35 MB above the program's own, not gigabytes). Past the limit the file is refused, naming the file, the
/// place and the limit, and nothing of it is created or kept. Since a template's prototype is
/// made by such a load, `instantiate` of a template never makes more than this either.
inline constexpr std::size_t max_objects_per_load = 100000;

/// A scene built from a file, not yet in the world.
struct LoadedScene {
    /// The scene's name (its "scene" member).
    std::string name;
    /// The file, as shown in messages.
    std::string file;
    /// The file's "settings" object, kept as written for the systems that read it; null if absent.
    nlohmann::json settings;
    /// Detached trees, one per entry of "objects", in file order.
    std::vector<std::unique_ptr<GameObject>> roots;
};

struct SceneLoadResult {
    LoadedScene scene;
    /// "" on success; otherwise the one message saying what is wrong and where.
    std::string error;
    bool ok() const { return error.empty(); }
};

struct TemplateLookup {
    /// The template's prototype root (owned by the library), or nullptr on error.
    GameObject* root = nullptr;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// A template built from text and handed over rather than kept.
struct TemplateBuild {
    std::unique_ptr<GameObject> root;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Reads and parses the content file of asset `name` of `kind` ("scene", "template"). Touches
/// no object, so a background load may call it on a worker thread.
ContentDocument read_content_document(const Assets& assets, std::string_view name, std::string_view kind);
/// Reads and parses a file that `Assets::resolve` found.
ContentDocument read_content_file(const AssetPath& file);

/// Prototype trees of the loaded templates, by asset name.
using TemplateCache = std::unordered_map<std::string, std::unique_ptr<GameObject>>;

class ContentLibrary {
public:
    /// `content_root` is the content folder; every asset name resolves under it.
    ContentLibrary(Engine& engine, std::filesystem::path content_root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    Engine& engine() const { return engine_; }
    const Assets& assets() const { return assets_; }

    /// Reads and builds the scene file of asset `name` ("scenes/level1").
    SceneLoadResult load_scene(std::string_view name);
    /// Builds a scene from `text`, as the file shown as `file` in messages.
    SceneLoadResult load_scene_text(std::string_view text, std::string_view file);
    /// Builds a scene from a document parsed earlier by `parse_content_text`.
    SceneLoadResult build_scene(const nlohmann::json& document, std::string_view file);

    /// The template of asset `name` ("Prefabs/Countdown"), read on first use and then kept.
    /// A template that fails is not kept: the next request reads the file again.
    TemplateLookup get_template(std::string_view name);
    /// Builds a template from `text` (the file shown as `file`) without keeping it; the
    /// templates it uses are loaded and kept as usual.
    TemplateBuild load_template_text(std::string_view text, std::string_view file);

    /// True if the template of asset `name` is loaded and kept.
    bool has_template(std::string_view name) const;
    std::size_t template_count() const { return templates_.size(); }
    /// Asset names of the kept templates, sorted: what the loads so far have read, for a content
    /// check that walks every template a scene named.
    std::vector<std::string> template_names() const;

private:
    Engine& engine_;
    Assets assets_;
    TemplateCache templates_;
};

}  // namespace rg
