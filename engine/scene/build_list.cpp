/*
 * Turns the JSON build list into a BuildList that holds either the scene names or one error
 * message. The reading function resolves the asset and loads its text, then hands both to the
 * parser, which does all the checking. Checks run from the outside in, from document to root
 * object to member names to entries, and the first one that fails decides the message.
 */
#include "engine/scene/build_list.hpp"

#include "engine/content/assets.hpp"
#include "engine/content/content_text.hpp"
#include "engine/reflect/field_codec.hpp"

namespace rg {

BuildList read_build_list(const Assets& assets) {
    BuildList list;
    AssetPath file = assets.resolve(build_list_asset, "scene");
    if (!file.ok()) {
        list.error = file.display + ": " + file.error;
        return list;
    }
    std::string text;
    if (!Assets::read_file(file.path, text, list.error)) {
        // The reader has put its own reason into list.error, so the shown file name is added in
        // front of it rather than replacing it.
        list.error = file.display + ": " + list.error;
        return list;
    }
    return parse_build_list(text, file.display);
}

BuildList parse_build_list(std::string_view text, std::string_view file) {
    BuildList list;
    ContentDocument document = parse_content_text(text, file);
    auto fail = [&](const std::string& place, const std::string& reason) {
        list.scenes.clear();
        list.error = std::string(file) + ": " + (place.empty() ? "" : place + ": ") + reason;
        return list;
    };
    if (!document.ok()) {
        list.error = std::move(document.error);
        return list;
    }
    const nlohmann::json& root = document.root;
    if (!root.is_object()) return fail("", "expected an object, found " + json_type_name(root));
    // Runs before the lookup of "scenes", so a misspelt {"scene": []} is reported as an unknown
    // member and not as a missing "scenes".
    for (const auto& [key, value] : root.items()) {
        (void)value;
        if (key != "scenes") return fail(std::string("/").append(pointer_step(key)), "unknown member \"" + key + "\"");
    }
    auto scenes = root.find("scenes");
    if (scenes == root.end()) return fail("", "missing \"scenes\"");
    if (!scenes->is_array()) return fail("/scenes", "expected a list, found " + json_type_name(*scenes));
    // An empty list passes and gives no scenes and no error. Repeated names are kept, since the
    // position of an entry is its build index.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        const std::string place = "/scenes/" + std::to_string(i);
        if (!entry.is_string()) return fail(place, "expected an asset name, found " + json_type_name(entry));
        if (std::string refused = Assets::check_name(entry.get<std::string>()); !refused.empty())
            return fail(place, refused);
        list.scenes.push_back(entry.get<std::string>());
    }
    return list;
}

}  // namespace rg
