/*
 * Looks up registered types by name or class, and fields, methods and routines within a type; a
 * miss gives nullptr. One vector owns the descriptions and two maps point at them, so insert has
 * to fill all three together.
 */
#include "engine/reflect/type_registry.hpp"

#include <algorithm>
#include <cassert>

namespace rg {

const FieldInfo* TypeInfo::field(std::string_view field_name) const {
    // The result points into the fields vector, so adding a field afterwards can invalidate it.
    for (const auto& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(NameId id) const {
    auto it = methods.find(id);
    return it == methods.end() ? nullptr : &it->second;
}

const RoutineInfo* TypeInfo::routine(NameId id) const {
    auto it = routines.find(id);
    return it == routines.end() ? nullptr : &it->second;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!by_name_.count(info->name) && "type registered twice");
    assert(!by_type_.count(info->type) && "class registered twice");
    // Taken before info is moved from; each TypeInfo keeps its heap address as types_ grows, so
    // the pointers in both maps stay valid.
    TypeInfo& ref = *info;
    by_name_[ref.name] = &ref;
    by_type_[ref.type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rg
