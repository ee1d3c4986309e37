/*
 * Loads the game's content without playing it and gathers the problems into one report.
 * ContentChecker loads the scenes of the build list and walks their objects, noting component
 * types, sounds and mixer groups. It then alternates between walking newly loaded templates and
 * loading what the noted types require, until neither turns up anything new, and loads the noted
 * sounds and mixers last. Sets and maps keep repeated names from being handled twice, while
 * vectors beside them hold the order of discovery for the report.
 */
#include "app/content_check.hpp"

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/build_list.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game_types.hpp"

namespace rg::app {

namespace {

/// Where something is named: the file, the object in it, and the component type.
struct Use {
    std::string file;
    std::string object;  // path of names from the file's root object
    std::string type;

    std::string place() const { return file + ": object \"" + object + "\": " + type; }
};

// Zero takes the plural too: "0 sounds", "1 sound", "2 sounds".
std::string count_of(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Good for one check: run() moves the report out, and the records of what has been seen are not
// cleared.
class ContentChecker {
public:
    // The scene, animation and audio systems must already be installed, as their libraries are
    // taken by reference here. The engine has to outlive the checker.
    explicit ContentChecker(Engine& engine)
        : engine_(engine),
          types_(engine.types()),
          content_(engine.system<SceneManager>()->content()),
          animation_(engine.system<AnimationSystem>()->library()),
          audio_(engine.system<AudioSystem>()->library()) {}

    ContentCheckReport run() {
        // Set before anything loads, so that trouble a loader only logs is caught as well.
        engine_.log().set_sink([this](const LogLine& line) {
            if (line.level != LogLevel::info) report_.problems.push_back(line.text);
        });
        check_scenes();
        // Required assets may be templates that use further types, which may require more:
        // go round until a pass finds nothing new.
        for (bool more = true; more;) {
            // Templates go first so that the types they bring in have their required assets loaded
            // in the same pass. Each template name and each asset counts as new only once, which
            // lets the loop come to an end.
            const bool walked = walk_new_templates();
            const bool required = check_required_assets();
            more = walked || required;
        }
        // Only now are the notes complete, since the walks in the loop above can still add sounds
        // and groups.
        check_sounds();
        check_mixers();
        // The sink holds a pointer to this checker, which is a temporary in check_content. Left in
        // place, it would be called on a destroyed object by the next log line.
        engine_.log().set_sink({});

        report_.templates = content_.template_count();
        report_.controllers = animation_.controller_count();
        report_.clips = animation_.clip_count();
        report_.sounds = sounds_.size();
        report_.mixers = mixer_names_.size();
        // Done once at the end, so that logged lines and the checker's own messages are both
        // covered.
        for (std::string& problem : report_.problems) problem = escape_control_characters(problem);
        return std::move(report_);
    }

private:
    void problem(std::string text) { report_.problems.push_back(std::move(text)); }

    void check_scenes() {
        const Assets& assets = content_.assets();
        const BuildList list = read_build_list(assets);
        if (!list.ok()) {
            problem(list.error);
            return;
        }
        // Counts the entries listed, including those that fail to load below.
        report_.scenes = list.scenes.size();
        const std::string list_file = assets.display_name(build_list_asset, ".json");
        for (std::size_t i = 0; i < list.scenes.size(); ++i) {
            // A scene that is not there is the build list's fault, at its entry.
            if (AssetPath file = assets.resolve(list.scenes[i], "scene"); !file.ok()) {
                // The index counts from 0: a missing third scene is reported at /scenes/2.
                problem(list_file + ": /scenes/" + std::to_string(i) + ": " + file.error);
                continue;
            }
            SceneLoadResult loaded = content_.load_scene(list.scenes[i]);
            if (!loaded.ok()) {
                problem(loaded.error);
                continue;
            }
            // The walk keeps only copied text and pointers to registered types, so its notes stay
            // valid after the loaded scene is gone.
            for (const auto& root : loaded.scene.roots) walk(*root, loaded.scene.file, root->name());
        }
    }

    /// Walks the templates loaded since the last call; true if there were any.
    bool walk_new_templates() {
        bool any = false;
        for (const std::string& name : content_.template_names()) {
            // The insert fails for a name already in the set, which skips templates walked by an
            // earlier call.
            if (!walked_templates_.insert(name).second) continue;
            any = true;
            TemplateLookup found = content_.get_template(name);  // kept: no second read
            if (found.root)
                walk(*found.root, content_.assets().display_name(name, ".json"), found.root->name());
        }
        return any;
    }

    // Visits an object before its children and builds the path on the way down: a child "Zombie"
    // of the root "Wave 1" is walked as "Wave 1/Zombie".
    void walk(const GameObject& object, const std::string& file, const std::string& path) {
        for (std::size_t i = 0; i < object.component_count(); ++i) {
            const Component& component = object.component(i);
            // Looks up the component's actual class, not the Component base. A type that is not
            // registered has no field list to read and is skipped.
            const TypeInfo* info = types_.find(std::type_index(typeid(component)));
            if (!info) continue;
            const Use use{file, path, info->name};
            // Only the first use of a type is kept, as its required assets are the same
            // everywhere. Fields are read for each component, because their values differ.
            if (types_seen_.insert(info).second) types_used_.emplace_back(info, use);
            for (const FieldInfo& field : info->fields) note_assets(field, component, use);
        }
        for (std::size_t i = 0; i < object.child_count(); ++i) {
            const GameObject& child = object.child(i);
            walk(child, file, path + "/" + child.name());
        }
    }

    /// Sounds and mixer groups are only checked for presence when a file is read (the audio
    /// system loads them when first played), so they are noted here and loaded at the end.
    void note_assets(const FieldInfo& field, const Component& component, const Use& use) {
        const bool clip = field.type_name == "audio clip" || field.type_name == "list of audio clip";
        const bool group = field.type_name == "mixer group" || field.type_name == "list of mixer group";
        if (!clip && !group) return;
        // Reading the value as JSON lets the code below handle single values and lists without
        // knowing the field's C++ type.
        const nlohmann::json value = field.access->write(component);
        const auto each = [&](const nlohmann::json& item) {
            Use at = use;
            at.type += " field \"" + field.name + "\"";
            // A clip is noted only as a string and a group only as an object with both keys; items
            // of another shape are passed over.
            if (clip && item.is_string()) {
                const std::string name = item.get<std::string>();
                // The map keeps the first use, so ten components naming one sound lead to one
                // load, with any failure reported at the first of them.
                if (sounds_.emplace(name, at).second) sound_order_.push_back(name);
            } else if (group && item.is_object() && item.contains("mixer") && item.contains("group")) {
                const auto key = std::make_pair(item["mixer"].get<std::string>(), item["group"].get<std::string>());
                mixer_names_.insert(key.first);
                if (groups_.emplace(key, at).second) group_order_.push_back(key);
            }
        };
        if (value.is_array()) {
            for (const auto& item : value) each(item);
        } else {
            each(value);
        }
    }

    /// Loads what the types used so far require and has not been checked; true if any was.
    bool check_required_assets() {
        bool any = false;
        // Starts where the last call stopped. The size is read again on each turn, so types added
        // by a required scene are still handled in this call.
        for (std::size_t i = next_type_; i < types_used_.size(); ++i) {
            // Copied: loading a required scene walks it, which may add to types_used_.
            const auto [info, use] = types_used_[i];
            for (const RequiredAsset& asset : info->required_assets) {
                // Two types may require the same asset: it is loaded once, and a failure is
                // reported for the first type only.
                if (!required_seen_.insert({asset.kind, asset.name}).second) continue;
                any = true;
                const std::string reason = load_required(asset);
                if (!reason.empty()) problem(use.place() + " needs " + describe(asset) + ": " + reason);
            }
        }
        next_type_ = types_used_.size();
        return any;
    }

    static std::string describe(const RequiredAsset& asset) {
        if (asset.kind == "template" || asset.kind == "scene") return asset.kind + " \"" + asset.name + "\"";
        return "asset \"" + asset.name + "\" (" + asset.kind + ")";
    }

    /// "" if the asset loads through its own loader, else why not.
    std::string load_required(const RequiredAsset& asset) {
        const std::string& kind = asset.kind;
        // Only loaded here; its objects are walked by the next call of walk_new_templates.
        if (kind == "template") return content_.get_template(asset.name).error;
        if (kind == "scene") {
            SceneLoadResult loaded = content_.load_scene(asset.name);
            // Walked at once, because the outer loop picks up new templates but not new scenes.
            for (const auto& root : loaded.scene.roots) walk(*root, loaded.scene.file, root->name());
            return loaded.error;
        }
        if (kind == ".wav" || kind == ".sound.json") return audio_.clip(asset.name).error;
        if (kind == ".mixer.json") return audio_.mixer(asset.name).error;
        if (kind == ".clip.json") return animation_.clip(asset.name).error;
        if (kind == ".controller.json") return animation_.controller(asset.name).error;
        // Other kinds have no loader here, so their check goes no further than resolving the name.
        return content_.assets().resolve(asset.name, kind).error;
    }

    void check_sounds() {
        // Follows the vector because the map would give the names in sorted order, not in the
        // order found.
        for (const std::string& name : sound_order_) {
            AudioClipResult loaded = audio_.clip(name);
            if (!loaded.ok()) problem(sounds_.at(name).place() + ": " + loaded.error);
        }
    }

    void check_mixers() {
        // The key is mixer and group together, so a mixer that fails to load gives one problem for
        // each of its groups in use: three groups make three problems, though the report counts
        // one mixer.
        for (const auto& key : group_order_) {
            const Use& use = groups_.at(key);
            AudioMixerResult loaded = audio_.mixer(key.first);
            if (!loaded.ok()) {
                problem(use.place() + ": " + loaded.error);
            } else if (!loaded.mixer->find_group(key.second)) {
                problem(use.place() + ": mixer \"" + key.first + "\" has no group \"" + key.second + "\"");
            }
        }
    }

    Engine& engine_;
    const TypeRegistry& types_;
    ContentLibrary& content_;
    AnimationLibrary& animation_;
    AudioLibrary& audio_;
    ContentCheckReport report_;

    std::set<std::string> walked_templates_;
    std::set<const TypeInfo*> types_seen_;
    std::vector<std::pair<const TypeInfo*, Use>> types_used_;  // first use of each, in order found
    std::size_t next_type_ = 0;                                // types_used_ checked so far
    std::set<std::pair<std::string, std::string>> required_seen_;
    std::map<std::string, Use> sounds_;
    // Filled together with the map, so looking up one of these names there succeeds.
    std::vector<std::string> sound_order_;
    std::set<std::string> mixer_names_;
    std::map<std::pair<std::string, std::string>, Use> groups_;
    std::vector<std::pair<std::string, std::string>> group_order_;
};

}  // namespace

std::string ContentCheckReport::summary(const std::filesystem::path& folder) const {
    std::string text = "Checked " + folder.string() + ": " + count_of(scenes, "scene", "scenes") + ", " +
                       count_of(templates, "template", "templates") + ", " +
                       count_of(controllers, "animator controller", "animator controllers") + ", " +
                       count_of(clips, "animation clip", "animation clips") + ", " +
                       count_of(sounds, "sound", "sounds") + " and " + count_of(mixers, "mixer", "mixers") + ": ";
    return text + (problems.empty() ? "no problems" : count_of(problems.size(), "problem", "problems"));
}

ContentCheckReport check_content(Engine& engine) { return ContentChecker(engine).run(); }

int run_content_check(const std::filesystem::path& content, std::ostream& out) {
    Engine engine;
    // Services and game types both go in before the check: the checker takes its libraries from
    // the installed systems, and walk() passes over components of unregistered types.
    install_engine_services(engine, EngineServicesOptions{.content_root = content, .real_audio = false});
    game::install_game(engine);
    const ContentCheckReport report = check_content(engine);
    for (const std::string& problem : report.problems) out << problem << "\n";
    out << report.summary(content) << std::endl;
    return report.ok() ? 0 : 1;
}

}  // namespace rg::app
