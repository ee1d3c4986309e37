/*
 * Turns one parsed JSON document into detached GameObject trees in two stages. The first walks the
 * entries recursively, making objects, attaching components and reading their fields; a field that
 * names another object only leaves a note in deferred_, because its target may come later in the
 * file. The second, resolve_references, works through those notes once roots_ and ids_ cover the
 * whole file. A failed check goes through fail, which throws, so the code after it can rely on
 * what was checked, and the JSON pointer handed down as `place` tells the reader of the message
 * where to look.
 */
#include "engine/content/file_builder.hpp"

#include <algorithm>
#include <cstdint>
#include <typeindex>

#include "engine/content/content_text.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/reflect/field_codec.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/layers.hpp"

namespace rg {

namespace {

using json = nlohmann::json;

std::string expected(const char* what, const json& found) {
    return std::string("expected ") + what + ", found " + json_type_name(found);
}

// Extends a JSON pointer by one member, escaped so that a key containing a slash stays one step:
// at("/root", "a/b") gives "/root/a~1b". An empty place is the document itself, so at("", "scene")
// gives "/scene".
std::string at(const std::string& place, std::string_view member) { return place + "/" + pointer_step(member); }
// The list name is not escaped here, so pass only plain member names: at("/root", "children", 2)
// gives "/root/children/2".
std::string at(const std::string& place, const char* list, std::size_t index) {
    return place + "/" + list + "/" + std::to_string(index);
}

std::string layer_name_list(const LayerTable& table) {
    std::string out;
    for (const auto& [index, name] : table.names()) out += (out.empty() ? "" : ", ") + in_quotes(name);
    return out;
}

/// Objects in `root`'s hierarchy, root included: what a clone of it makes.
std::size_t tree_size(const GameObject& root) {
    // Starts at 1 for the root itself, so a root with two childless children gives 3.
    std::size_t count = 1;
    for (std::size_t i = 0; i < root.child_count(); ++i) count += tree_size(root.child(i));
    return count;
}

}  // namespace

FileBuilder::FileBuilder(LoadSession& session, std::string file, std::string template_name)
    : session_(session), file_(std::move(file)), template_name_(std::move(template_name)) {}

// Leaves out the place when it is empty, which is how faults of the whole document are reported.
// Being [[noreturn]], it lets callers dereference or convert right after the check without an else
// branch.
void FileBuilder::fail(const std::string& place, const std::string& reason) const {
    throw ContentFailure{file_ + ": " + (place.empty() ? "" : place + ": ") + reason};
}

// Call this before making the objects, so that a file over the limit is refused before memory is
// spent on them.
void FileBuilder::count_objects(std::size_t count, const std::string& place) {
    if (std::string refused = session_.add_objects(count); !refused.empty()) fail(place, refused);
}

void FileBuilder::check_members(const json& object, const std::string& place,
                                std::initializer_list<std::string_view> allowed) const {
    // Refusing unknown members turns a misspelt optional member, such as "postion", into an error
    // instead of a silently ignored setting.
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fail(at(place, key), "unknown member " + in_quotes(key));
    }
}

// The result refers into `object`, so it is valid only while the document lives. `object` must
// already be known to be a JSON object.
const json& FileBuilder::require(const json& object, const std::string& place, const char* member) const {
    auto it = object.find(member);
    if (it == object.end()) fail(place, std::string("missing \"") + member + "\"");
    return *it;
}

std::string FileBuilder::read_name(const json& value, const std::string& place) const {
    // The type check has to come first, since get_ref throws the JSON library's own exception on a
    // value that is not a string.
    if (!value.is_string()) fail(place, expected("a non-empty string", value));
    if (value.get_ref<const std::string&>().empty()) fail(place, "must not be empty");
    return value.get<std::string>();
}

const json& FileBuilder::read_list(const json& value, const std::string& place) const {
    if (!value.is_array()) fail(place, expected("a list", value));
    return value;
}

// --- files ---

LoadedScene FileBuilder::build_scene(const json& document) {
    if (!document.is_object()) fail("", expected("an object", document));
    check_members(document, "", {"scene", "objects", "settings"});
    LoadedScene scene;
    scene.file = file_;
    scene.name = read_name(require(document, "", "scene"), "/scene");
    if (auto it = document.find("settings"); it != document.end()) {
        if (!it->is_object()) fail("/settings", expected("an object", *it));
        scene.settings = *it;
    }
    // A scene without "objects" is valid and has no roots. `scene` owns the trees while roots_
    // keeps plain pointers for path lookups; growing the vector would move the owners, not the
    // objects, so those pointers stay good.
    if (auto it = document.find("objects"); it != document.end()) {
        const json& objects = read_list(*it, "/objects");
        scene.roots.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            scene.roots.push_back(build_entry(objects[i], "/objects/" + std::to_string(i)));
            roots_.push_back(scene.roots.back().get());
        }
    }
    // Must follow the loop: an object may refer to one listed after it, and find_path sees only
    // the roots already in roots_.
    resolve_references();
    return scene;
}

std::unique_ptr<GameObject> FileBuilder::build_template(const json& document) {
    if (!document.is_object()) fail("", expected("an object", document));
    check_members(document, "", {"template", "root"});
    // The name is only checked for being a non-empty string; the session knows the template by
    // template_name_, which comes from the caller.
    read_name(require(document, "", "template"), "/template");
    const json& root_entry = require(document, "", "root");
    std::unique_ptr<GameObject> root = build_entry(root_entry, "/root");
    roots_.push_back(root.get());
    // The session learns of the root before references are resolved, because resolving may ask the
    // session for templates by name. At this point the tree is complete except for its deferred
    // references.
    if (!template_name_.empty()) session_.mark_built(template_name_, *root);
    resolve_references();
    return root;
}

// --- objects ---

std::unique_ptr<GameObject> FileBuilder::build_entry(const json& entry, const std::string& place) {
    // Objects and copies can be nested in each other freely, since build_children comes back here
    // for each child. The recursion is as deep as the document's nesting, which parse_content_text
    // limits to max_content_depth.
    if (!entry.is_object()) fail(place, expected("an object", entry));
    return entry.contains("template") ? build_copy(entry, place) : build_object(entry, place);
}

std::unique_ptr<GameObject> FileBuilder::build_object(const json& entry, const std::string& place) {
    check_members(entry, place,
                  {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
    std::string name = read_name(require(entry, place, "name"), at(place, "name"));
    count_objects(1, place);
    auto object = std::make_unique<GameObject>(session_.engine(), std::move(name));
    // Nothing here is in a world yet; if a later step throws, the unique_ptr releases the
    // half-built object with its components and children.
    read_placement(*object, entry, place);
    if (auto it = entry.find("components"); it != entry.end()) {
        const std::string list_place = at(place, "components");
        const json& list = read_list(*it, list_place);
        for (std::size_t i = 0; i < list.size(); ++i)
            add_component(*object, list[i], at(place, "components", i));
    }
    build_children(*object, entry, place);
    return object;
}

std::unique_ptr<GameObject> FileBuilder::build_copy(const json& entry, const std::string& place) {
    check_members(entry, place,
                  {"template", "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components",
                   "children", "edits"});
    const std::string template_place = at(place, "template");
    // Indexing a const JSON object with a missing key is undefined, so this relies on build_entry
    // having seen "template" before choosing this method.
    const std::string name = read_name(entry["template"], template_place);
    TemplateLookup found = session_.template_for_copy(name);
    if (!found.ok()) fail(template_place, found.error);

    // A copy costs as many objects as the template's whole hierarchy: a template of 5 objects used
    // 10 times counts 50. Children added by the entry are counted separately as they are built.
    count_objects(tree_size(*found.root), template_place);
    std::unique_ptr<GameObject> object = clone_tree(*found.root);
    // Members the entry leaves out keep the template's values, the name included.
    if (auto it = entry.find("name"); it != entry.end()) object->set_name(read_name(*it, at(place, "name")));
    read_placement(*object, entry, place);

    if (auto it = entry.find("components"); it != entry.end()) merge_components(*object, *it, at(place, "components"));
    build_children(*object, entry, place);
    // Edits come last, so their paths can also reach children that this entry has just added.
    if (auto it = entry.find("edits"); it != entry.end()) apply_edits(*object, *it, at(place, "edits"));
    return object;
}

void FileBuilder::merge_components(GameObject& object, const json& value, const std::string& place) {
    // The n-th entry of a type merges into the n-th component of that type; the rest are added.
    std::unordered_map<const TypeInfo*, std::size_t> seen;
    const json& list = read_list(value, place);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry_place = place + "/" + std::to_string(i);
        if (!list[i].is_object()) fail(entry_place, expected("an object", list[i]));
        const TypeInfo& info = component_type(list[i], entry_place);
        // `wanted` is how many components of this type to pass over. For the second entry of a
        // type it is 1: the first match lowers it to 0 and the second match is taken. With only
        // one such component no match is left and the entry is added. Added components are counted
        // by later searches too, which keeps the numbering in step.
        std::size_t wanted = seen[&info]++;
        Component* existing = nullptr;
        for (std::size_t c = 0; c < object.component_count() && !existing; ++c)
            if (object.component(c).type_info() == &info && wanted-- == 0) existing = &object.component(c);
        if (existing) read_component(*existing, info, list[i], entry_place);
        else add_component(object, list[i], entry_place);
    }
}

void FileBuilder::apply_edits(GameObject& copy, const json& value, const std::string& place) {
    if (!value.is_object()) fail(place, expected("an object of paths inside the copy", value));
    for (const auto& [path, edit] : value.items()) {
        const std::string edit_place = at(place, path);
        if (!edit.is_object()) fail(edit_place, expected("an object", edit));
        check_members(edit, edit_place,
                      {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
        // An empty path is refused rather than taken as the copy's root, whose overrides belong in
        // the entry itself. Paths are looked up one by one after earlier edits have been applied,
        // so a renamed object is found under its new name from then on.
        Transform* found = path.empty() ? nullptr : copy.transform().find(path);
        if (!found)
            fail(edit_place, "the copy has no object at " + in_quotes(path) + " (a path of child names below " +
                                 in_quotes(copy.name()) + ")");
        GameObject& target = found->game_object();
        if (auto it = edit.find("name"); it != edit.end()) target.set_name(read_name(*it, at(edit_place, "name")));
        read_placement(target, edit, edit_place);
        if (auto it = edit.find("components"); it != edit.end()) merge_components(target, *it, at(edit_place, "components"));
        build_children(target, edit, edit_place);
    }
}

void FileBuilder::build_children(GameObject& object, const json& entry, const std::string& place) {
    auto it = entry.find("children");
    if (it == entry.end()) return;
    const json& list = read_list(*it, at(place, "children"));
    for (std::size_t i = 0; i < list.size(); ++i) object.add_child(build_entry(list[i], at(place, "children", i)));
}

void FileBuilder::read_placement(GameObject& object, const json& entry, const std::string& place) {
    if (auto it = entry.find("id"); it != entry.end()) {
        const std::string id_place = at(place, "id");
        std::string id = read_name(*it, id_place);
        // try_emplace leaves an existing entry alone, so on a duplicate `slot` still holds the
        // place of the first use for the message. The stored object pointer is used later by
        // resolve_references.
        auto [slot, fresh] = ids_.try_emplace(id, IdEntry{&object, id_place});
        if (!fresh) fail(id_place, "duplicate id " + in_quotes(id) + " (also at " + slot->second.place + ")");
    }
    if (auto it = entry.find("tag"); it != entry.end()) object.set_tag(read_name(*it, at(place, "tag")));
    if (auto it = entry.find("layer"); it != entry.end()) read_layer(object, *it, at(place, "layer"));
    if (auto it = entry.find("active"); it != entry.end()) {
        if (!it->is_boolean()) fail(at(place, "active"), expected("true or false", *it));
        object.set_active(it->get<bool>());
    }
    Transform& t = object.transform();
    if (auto it = entry.find("position"); it != entry.end()) {
        // The codec works on a local that starts from the current value, and the transform is set
        // only after a read without error. Rotation and scale follow the same pattern.
        glm::vec3 p = t.local_position();
        if (auto err = FieldCodec<glm::vec3>::read(*it, p, *this); !err.empty()) fail(at(place, "position"), err);
        t.set_local_position(p);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        glm::quat r = t.local_rotation();
        if (auto err = FieldCodec<glm::quat>::read(*it, r, *this); !err.empty()) fail(at(place, "rotation"), err);
        t.set_local_rotation(r);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        glm::vec3 s = t.local_scale();
        if (auto err = FieldCodec<glm::vec3>::read(*it, s, *this); !err.empty()) fail(at(place, "scale"), err);
        t.set_local_scale(s);
    }
}

void FileBuilder::read_layer(GameObject& object, const json& value, const std::string& place) {
    if (value.is_string()) {
        const LayerTable& layers = session_.engine().shared<LayerTable>();
        std::optional<int> index = layers.index_of(value.get_ref<const std::string&>());
        if (!index)
            fail(place, "unknown layer " + in_quotes(value.get<std::string>()) + "; layer names are " + layer_name_list(layers));
        object.set_layer(*index);
        return;
    }
    if (!value.is_number_integer()) fail(place, expected("a layer number or name", value));
    // The JSON library keeps non-negative integers as unsigned, so each kind is compared in its
    // own 64-bit type before narrowing to int. Otherwise 18446744073709551615 read as signed would
    // become -1, and 4294967296 read as a 32-bit int would become 0 and pass as a layer.
    const bool in_range = value.is_number_unsigned() ? value.get<std::uint64_t>() < std::uint64_t(layer_count)
                                                     : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() < layer_count;
    if (!in_range) fail(place, "layer " + value.dump() + " is out of range 0 to " + std::to_string(layer_count - 1));
    object.set_layer(value.get<int>());
}

// --- components ---

const TypeInfo& FileBuilder::component_type(const json& entry, const std::string& place) {
    const std::string type_place = at(place, "type");
    const std::string type = read_name(require(entry, place, "type"), type_place);
    // The returned reference is the registry's own entry, not a copy; merge_components compares
    // its address with a component's type_info() to tell types apart.
    const TypeInfo* info = session_.engine().types().find(type);
    if (!info) fail(type_place, "unknown component type " + in_quotes(type));
    return *info;
}

void FileBuilder::add_component(GameObject& object, const json& entry, const std::string& place) {
    if (!entry.is_object()) fail(place, expected("an object", entry));
    const TypeInfo& info = component_type(entry, place);
    // The object takes the component before its fields are read, so the address that deferred
    // assignments may hold on to is already the final one.
    Component& component = object.attach(info.create(), info.type, info.hooks);
    read_component(component, info, entry, place);
}

void FileBuilder::read_component(Component& component, const TypeInfo& info, const json& entry,
                                 const std::string& place) {
    for (const auto& [key, value] : entry.items()) {
        // Already used by component_type to choose `info`.
        if (key == "type") continue;
        const std::string member_place = at(place, key);
        // Handled ahead of the field lookup, so "enabled" cannot reach a described field of that
        // name. On a component that is not a behaviour, true is accepted and changes nothing,
        // while false is an error.
        if (key == "enabled") {
            if (!value.is_boolean()) fail(member_place, expected("true or false", value));
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->set_enabled(value.get<bool>());
            else if (!value.get<bool>()) fail(member_place, info.name + " is not a behaviour and cannot be disabled");
            continue;
        }
        const FieldInfo* field = info.field(key);
        if (!field) fail(member_place, info.name + " has no field " + in_quotes(key));
        // Set before the read because the codec may call defer_object, which has no place
        // parameter and takes it from here.
        field_place_ = member_place;
        FieldReadOutcome read = field->access->read_within(component, value, *this, field->limits());
        if (!read.error.empty()) fail(member_place, read.error);
        // Unlike an error, a refused value does not stop the load; it is passed to the session as
        // a warning.
        if (!read.refused.empty()) session_.warn(file_ + ": " + member_place + ": " + read.refused);
    }
    field_place_.clear();
}

// --- references ---

std::string FileBuilder::type_name(const std::type_info& type) const {
    if (const TypeInfo* info = session_.engine().types().find(std::type_index(type))) return info->name;
    // The qualified call runs the base version directly; an unqualified one would call this
    // override again without end.
    return FieldReadContext::type_name(type);
}

void FileBuilder::defer_object(const json& reference, ObjectAssign assign) {
    // Copies the reference and the current field's place, as both are needed after the field has
    // been read.
    deferred_.push_back(Deferred{reference, std::move(assign), field_place_});
}

std::string FileBuilder::check_asset(const std::string& name, const std::string& kind) {
    // Only the error text is handed back; the rest of the resolve result is dropped.
    return session_.assets().resolve(name, kind).error;
}

GameObject* FileBuilder::find_path(std::string_view path) const {
    // The leading slash is optional. For "/Player/Arm/Hand" the root looked for is "Player" and
    // "Arm/Hand" is left to Transform::find.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // The first root with the name decides: if the rest of the path is not below it, the
        // search ends without trying later roots of the same name.
        Transform* found = root->transform().find(path.substr(slash + 1));
        return found ? &found->game_object() : nullptr;
    }
    return nullptr;
}

void FileBuilder::resolve_references() {
    for (Deferred& d : deferred_) {
        // This check must stay first, since the lines below take the first member and read its
        // value as a string without testing either.
        if (auto err = check_reference_spec(d.reference); !err.empty()) fail(d.place, err);
        const auto item = d.reference.begin();
        const std::string& kind = item.key();
        const std::string& name = item.value().get_ref<const std::string&>();
        GameObject* target = nullptr;
        if (kind == "object") {
            target = find_path(name);
            if (!target) fail(d.place, "no object at path " + in_quotes(name));
        } else if (kind == "id") {
            auto it = ids_.find(name);
            if (it == ids_.end()) fail(d.place, "no object with id " + in_quotes(name));
            target = it->second.object;
        } else {
            TemplateLookup found = session_.template_for_reference(name);
            if (!found.ok()) fail(d.place, found.error);
            // A template reference points at the template's own root; no copy is made and nothing
            // is added to the object count.
            target = found.root;
        }
        // The assignment itself can still refuse the target, and its message is then reported at
        // the field that held the reference.
        if (std::string err = d.assign(target); !err.empty()) fail(d.place, err);
    }
    deferred_.clear();
}

}  // namespace rg
