/*
 * Turns scene and template files into object trees, with errors returned as text. Text is first
 * read and parsed into a document, a stage that touches no objects; the document is then built by
 * a FileBuilder working inside a LoadSession. Each public load makes its own session over the
 * shared template cache and runs the build through run_load, which commits the session only when
 * the build has finished. On failure the results are emptied, so a caller gets either a whole tree
 * or just a message.
 */
#include "engine/content/content_library.hpp"

#include <algorithm>
#include <exception>

#include "engine/content/content_text.hpp"
#include "engine/content/file_builder.hpp"
#include "engine/content/load_session.hpp"

namespace rg {

namespace {

/// Runs one top-level load; keeps what it staged only if it succeeds. The loader reports bad
/// data by ContentFailure; anything else thrown (out of memory, a field reader's bug) is still
/// turned into a message here, so nothing escapes to the caller.
template <class Build>
std::string run_load(LoadSession& session, std::string_view file, Build&& build) {
    try {
        build();
        // Must follow the build: if build throws, this line is skipped and the session ends
        // uncommitted. It sits inside the try so that an exception from the commit becomes a
        // message too.
        session.commit();
        return {};
    } catch (const ContentFailure& failure) {
        // Passed on as it is, while the handler below puts the file in front itself.
        return failure.message;
    } catch (const std::exception& e) {
        return std::string(file) + ": cannot be loaded: " + e.what();
    }
}

}  // namespace

// The engine is kept by reference and used by later loads, so it must outlive the library.
ContentLibrary::ContentLibrary(Engine& engine, std::filesystem::path content_root)
    : engine_(engine), assets_(std::move(content_root)) {}

ContentLibrary::~ContentLibrary() = default;

ContentDocument read_content_document(const Assets& assets, std::string_view name, std::string_view kind) {
    AssetPath file = assets.resolve(name, kind);
    if (!file.ok()) {
        ContentDocument document;
        document.file = file.display;
        // Taken over without a file prefix, because the messages from resolve already name the
        // asset.
        document.error = file.error;
        return document;
    }
    return read_content_file(file);
}

// Expects a file whose ok() is true, as a refused one has an empty path. Read errors name no file,
// so the shown name is added here; for syntax errors parse_content_text adds it.
ContentDocument read_content_file(const AssetPath& file) {
    ContentDocument document;
    document.file = file.display;
    std::string text, read_error;
    if (!Assets::read_file(file.path, text, read_error)) {
        document.error = file.display + ": " + read_error;
        return document;
    }
    return parse_content_text(text, file.display);
}

SceneLoadResult ContentLibrary::load_scene(std::string_view name) {
    ContentDocument document = read_content_document(assets_, name, "scene");
    if (!document.ok()) {
        SceneLoadResult result;
        result.error = std::move(document.error);
        return result;
    }
    return build_scene(document.root, document.file);
}

SceneLoadResult ContentLibrary::load_scene_text(std::string_view text, std::string_view file) {
    ContentDocument document = parse_content_text(text, file);
    if (!document.ok()) {
        SceneLoadResult result;
        result.error = std::move(document.error);
        return result;
    }
    return build_scene(document.root, file);
}

SceneLoadResult ContentLibrary::build_scene(const nlohmann::json& document, std::string_view file) {
    SceneLoadResult result;
    LoadSession session(engine_, assets_, templates_);
    result.error = run_load(session, file, [&] {
        FileBuilder builder(session, std::string(file));
        result.scene = builder.build_scene(document);
    });
    // The scene is assigned before the commit, so a commit that throws would otherwise leave built
    // roots beside an error.
    if (!result.ok()) result.scene = LoadedScene{};
    return result;
}

TemplateLookup ContentLibrary::get_template(std::string_view name) {
    LoadSession session(engine_, assets_, templates_);
    TemplateLookup found;
    std::string error = run_load(session, name, [&] {
        found = session.template_for_copy(std::string(name));
        // template_for_copy can report failure by its return value. Throwing turns that into a
        // failed load, so run_load does not commit.
        if (!found.ok()) throw ContentFailure{found.error};
    });
    // Builds a fresh result instead of returning found, whose root may have been set before the
    // commit failed.
    if (!error.empty()) return TemplateLookup{nullptr, std::move(error)};
    return found;
}

TemplateBuild ContentLibrary::load_template_text(std::string_view text, std::string_view file) {
    TemplateBuild result;
    ContentDocument document = parse_content_text(text, file);
    if (!document.ok()) {
        result.error = std::move(document.error);
        return result;
    }
    LoadSession session(engine_, assets_, templates_);
    result.error = run_load(session, file, [&] {
        FileBuilder builder(session, std::string(file));
        result.root = builder.build_template(document.root);
    });
    // Drops a tree that was built before a failing commit, as build_scene does for scenes. On
    // success the root belongs to the caller and is not put in templates_.
    if (!result.ok()) result.root.reset();
    return result;
}

// Only looks in the cache and loads nothing, so a template that exists on disk but was not yet
// used gives false.
bool ContentLibrary::has_template(std::string_view name) const { return templates_.count(std::string(name)) > 0; }

std::vector<std::string> ContentLibrary::template_names() const {
    std::vector<std::string> names;
    names.reserve(templates_.size());
    for (const auto& [name, root] : templates_) names.push_back(name);
    // An unordered_map has no fixed order, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rg
