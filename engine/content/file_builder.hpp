#pragma once
// Builds the objects of one content file into detached trees and resolves the references
// between them once the whole file is built. Internal to the content module: errors are
// thrown as ContentFailure with the file's whole message and turned into results by the
// library's entry points.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_library.hpp"
#include "engine/content/load_session.hpp"
#include "engine/reflect/read_context.hpp"

namespace rg {

struct TypeInfo;

class FileBuilder final : public FieldReadContext {
public:
    /// `file` is shown in messages; `template_name` is the asset name when building a template
    /// file that others may refer to (empty otherwise).
    FileBuilder(LoadSession& session, std::string file, std::string template_name = {});

    LoadedScene build_scene(const nlohmann::json& document);
    std::unique_ptr<GameObject> build_template(const nlohmann::json& document);

    void defer_object(const nlohmann::json& reference, ObjectAssign assign) override;
    std::string check_asset(const std::string& name, const std::string& kind) override;
    Engine* engine() override { return &session_.engine(); }
    std::string type_name(const std::type_info& type) const override;

private:
    struct Deferred {
        nlohmann::json reference;
        ObjectAssign assign;
        std::string place;
    };
    struct IdEntry {
        GameObject* object;
        std::string place;
    };

    std::unique_ptr<GameObject> build_entry(const nlohmann::json& entry, const std::string& place);
    std::unique_ptr<GameObject> build_object(const nlohmann::json& entry, const std::string& place);
    std::unique_ptr<GameObject> build_copy(const nlohmann::json& entry, const std::string& place);
    void read_placement(GameObject& object, const nlohmann::json& entry, const std::string& place);
    void read_layer(GameObject& object, const nlohmann::json& value, const std::string& place);
    void build_children(GameObject& object, const nlohmann::json& entry, const std::string& place);
    /// A copy's `components` list: the n-th entry of a type merges into the n-th such component.
    void merge_components(GameObject& object, const nlohmann::json& list, const std::string& place);
    /// A copy's `edits`: overrides for objects below the copy's root, keyed by their path.
    void apply_edits(GameObject& copy, const nlohmann::json& edits, const std::string& place);
    const TypeInfo& component_type(const nlohmann::json& entry, const std::string& place);
    void add_component(GameObject& object, const nlohmann::json& entry, const std::string& place);
    void read_component(Component& component, const TypeInfo& info, const nlohmann::json& entry,
                        const std::string& place);
    void resolve_references();
    GameObject* find_path(std::string_view path) const;

    /// Counts objects about to be made against the load's limit; refuses the file past it.
    void count_objects(std::size_t count, const std::string& place);
    [[noreturn]] void fail(const std::string& place, const std::string& reason) const;
    void check_members(const nlohmann::json& object, const std::string& place,
                       std::initializer_list<std::string_view> allowed) const;
    const nlohmann::json& require(const nlohmann::json& object, const std::string& place, const char* member) const;
    std::string read_name(const nlohmann::json& value, const std::string& place) const;
    const nlohmann::json& read_list(const nlohmann::json& value, const std::string& place) const;

    LoadSession& session_;
    std::string file_;
    std::string template_name_;
    std::vector<GameObject*> roots_;  // the file's top-level objects, for paths
    std::unordered_map<std::string, IdEntry> ids_;
    std::vector<Deferred> deferred_;
    std::string field_place_;  // the field being read, for references it defers
};

}  // namespace rg
