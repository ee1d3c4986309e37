/*
 * Resolves scene requests to a target, keeps at most one of them pending, and carries it out in
 * begin_frame. Plain loads read their file at that moment, while background loads bring a document
 * parsed by a worker. Both end in switch_to, which builds the new scene before touching the old
 * one. build_list_ and known_names_ run in parallel, index for index, and failures go through
 * report_failure.
 */
#include "engine/scene/scene_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"

namespace rg {

namespace {

std::string_view stem_of(std::string_view asset) {
    const std::size_t slash = asset.rfind('/');
    return slash == std::string_view::npos ? asset : asset.substr(slash + 1);
}

}  // namespace

SceneManager::SceneManager(Engine& engine, std::filesystem::path content_root, SceneManagerOptions options)
    : engine_(engine), content_(std::make_unique<ContentLibrary>(engine, std::move(content_root))), options_(options) {
    BuildList list = read_build_list(content_->assets());
    if (!list.ok()) {
        fatal_message_ = list.error;
        engine_.log().error(list.error);
        // build_list_ stays empty here, so scene_count() is 0 and every index is refused
        // afterwards.
        return;
    }
    build_list_ = std::move(list.scenes);
    // An empty string marks an entry whose scene name has not been learnt yet.
    known_names_.resize(build_list_.size());
}

SceneManager::~SceneManager() = default;

const nlohmann::json& SceneManager::active_settings() const {
    // Static because the function returns a reference, which must outlive the call.
    static const nlohmann::json none;  // null, as a scene without "settings" reads
    return active_.settings ? *active_.settings : none;
}

std::string_view SceneManager::scene_asset(int index) const {
    if (index < 0 || index >= scene_count()) return {};
    return build_list_[static_cast<std::size_t>(index)];
}

// --- finding what to load ---

SceneManager::Target SceneManager::find_index(int index) const {
    Target target;
    target.index = index;
    if (index < 0 || index >= scene_count()) {
        target.error = "Scene index " + std::to_string(index) + " is not in the build list (" +
                       std::to_string(scene_count()) + (scene_count() == 1 ? " scene)" : " scenes)");
        return target;
    }
    target.asset = build_list_[static_cast<std::size_t>(index)];
    return target;
}

// Any failure gives an empty name instead of an error, so one broken file does not stop the search
// in find_name. The entry then still counts as not learnt, and its file is read again by a later
// search that gets this far.
std::string SceneManager::scene_name_in_file(int index) const {
    ContentDocument document = read_content_document(content_->assets(), build_list_[static_cast<std::size_t>(index)], "scene");
    if (!document.ok() || !document.root.is_object()) return {};
    auto name = document.root.find("scene");
    return name != document.root.end() && name->is_string() ? name->get<std::string>() : std::string();
}

SceneManager::Target SceneManager::find_name(std::string_view name) {
    // Cheapest matches come first: asset names and learnt scene names, then file stems, and only
    // then the unread files, on the calling thread. "level1" finds "scenes/level1" by its stem
    // without opening a file, even if another unread file has that as its scene name.
    const auto count = build_list_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (build_list_[i] == name || known_names_[i] == name) return find_index(static_cast<int>(i));
    for (std::size_t i = 0; i < count; ++i)
        if (stem_of(build_list_[i]) == name) return find_index(static_cast<int>(i));
    // A scene name not met yet: look inside the files not read so far.
    for (std::size_t i = 0; i < count; ++i) {
        if (!known_names_[i].empty()) continue;
        known_names_[i] = scene_name_in_file(static_cast<int>(i));
        if (known_names_[i] == name) return find_index(static_cast<int>(i));
    }
    Target target;
    const AssetPath file = content_->assets().resolve(name, "scene");
    if (file.ok()) {
        // The index stays -1, which marks a scene outside the build list.
        target.asset = std::string(name);
        return target;
    }
    // A scene file that is there but cannot be used (a folder, a FIFO, a link out of the
    // content folder or in a loop) is reported for what it is.
    const bool file_is_there = !file.missing && Assets::check_name(name).empty();
    target.error = file_is_there ? file.error : "No scene \"" + std::string(name) + "\" in the build list";
    return target;
}

// --- requests ---

void SceneManager::request(Target target, std::shared_ptr<SceneLoadOperation> operation) {
    // A refused target returns before pending_ is touched, so an earlier valid request still goes
    // ahead.
    if (!target.error.empty()) {
        report_failure(target, target.error);
        if (operation) operation->finish(target.error);
        return;
    }
    // The replaced operation is finished here because nothing will carry it out any more, and its
    // holder would otherwise wait for is_done() forever. A plain load passes a null operation,
    // which also counts as different. The message is built before target is moved from.
    if (pending_ && pending_->operation && pending_->operation != operation)
        pending_->operation->finish("replaced by a later request for scene \"" + target.asset + "\"");
    pending_ = Request{std::move(target), std::move(operation)};
}

void SceneManager::load(int index) { request(find_index(index), nullptr); }

void SceneManager::load(std::string_view name) { request(find_name(name), nullptr); }

std::shared_ptr<SceneLoadOperation> SceneManager::start_async(Target target) {
    auto operation = std::make_shared<SceneLoadOperation>();
    // A refused target starts no worker; request() then finishes the operation, so the caller
    // receives one that is already done. The async launch policy matters: a deferred task would
    // never report ready to the polling in parse_over.
    if (target.error.empty()) {
        // The worker gets copies only: it must not touch the manager, the content or the world.
        operation->set_worker(std::async(std::launch::async, [assets = content_->assets(), asset = target.asset] {
            return read_content_document(assets, asset, "scene");
        }));
    }
    request(std::move(target), operation);
    return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(int index) { return start_async(find_index(index)); }

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(std::string_view name) {
    return start_async(find_name(name));
}

void SceneManager::reload() {
    if (!active_.loaded) {
        engine_.log().warning("Nothing to reload: no scene is loaded");
        return;
    }
    // Copies the active asset and index instead of searching by name, so a scene outside the build
    // list can be reloaded too and keeps its index of -1.
    Target target;
    target.asset = active_.asset;
    target.index = active_.index;
    request(std::move(target), nullptr);
}

// --- the switch ---

void SceneManager::begin_frame() {
    if (!pending_) return;
    if (SceneLoadOperation* operation = pending_->operation.get()) {
        // The deterministic wait comes before the allow_activation check, so the frame blocks for
        // the parse even when the swap is still held back. Returning early leaves pending_ in
        // place for the next frame.
        if (options_.deterministic) operation->wait_for_parse();
        else if (!operation->parse_over()) return;
        if (!operation->allow_activation) return;
        Request taken = std::move(*pending_);
        pending_.reset();  // hooks run by the switch may ask for the next scene
        switch_to(taken, taken.operation->take_document());
        return;
    }
    // Emptied before the switch, as above: resetting afterwards would discard a request made by a
    // behaviour while it wakes.
    Request taken = std::move(*pending_);
    pending_.reset();
    switch_to(taken, read_content_document(content_->assets(), taken.target.asset, "scene"));
}

void SceneManager::switch_to(const Request& request, ContentDocument document) {
    const Target& target = request.target;
    SceneLoadResult built;
    if (document.ok()) built = content_->build_scene(document.root, document.file);
    else built.error = std::move(document.error);
    // Nothing of the current scene has been touched yet, so returning here leaves it running.
    if (!built.ok()) {
        report_failure(target, built.error);
        if (request.operation) request.operation->finish(built.error);
        return;
    }

    engine_.notify_scene_unloading();
    World& world = engine_.world();
    world.unload_scene();
    ++load_count_;
    // All of the active state is set before the roots join, so behaviours that wake in adopt_roots
    // already read the new name, index and settings.
    active_.name = built.scene.name;
    active_.asset = target.asset;
    active_.file = built.scene.file;
    active_.index = target.index;
    active_.loaded = true;
    active_.settings = std::make_unique<nlohmann::json>(std::move(built.scene.settings));
    // Index -1 has no slot in known_names_. Writing on every switch also picks up a scene name
    // that changed in the file since it was last read.
    if (target.index >= 0) known_names_[static_cast<std::size_t>(target.index)] = active_.name;
    world.adopt_roots(std::move(built.scene.roots));
    engine_.notify_scene_loaded();
    engine_.log().info("Loaded scene '" + active_.name + "' (index " + std::to_string(active_.index) + ")");
    // Finished last, so is_done() turns true only after the new objects are in the world and the
    // loaded notice has gone out.
    if (request.operation) request.operation->finish({});
}

void SceneManager::report_failure(const Target& target, const std::string& message) {
    engine_.log().error(message);
    // Only the first such message is kept. Once a scene is active, a failed load of index 0 is
    // logged and the game goes on.
    if (!active_.loaded && target.index == 0 && fatal_message_.empty()) fatal_message_ = message;
}

}  // namespace rg
