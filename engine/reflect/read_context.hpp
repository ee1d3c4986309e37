#pragma once
/// What a field reader may ask of the loader that feeds it.

#include <functional>
#include <string>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

namespace rg {

class Engine;
class GameObject;

/// Called with the referenced object once the whole file is built; returns "" or a reason
/// why this object does not fit the field (for example, it lacks the wanted component).
using ObjectAssign = std::function<std::string(GameObject*)>;

class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// Queues a reference to an object (by path, id or template) to be
    /// resolved after the whole file is built; errors are reported at the field's place.
    virtual void defer_object(const nlohmann::json& reference, ObjectAssign assign) = 0;
    /// Checks an asset name against the content folder; returns "" or the reason it is refused.
    virtual std::string check_asset(const std::string& name, const std::string& kind) = 0;
    /// The engine the objects are built for, so a field can load an asset through one of its
    /// systems while the file is read; nullptr when the reader has none (codec tests), and a
    /// field that needs it then refuses the value with a reason.
    virtual Engine* engine() { return nullptr; }
    /// The name messages give a component type: the type registry's name for it where the
    /// reader has a registry that knows it, else its C++ class name without namespaces.
    virtual std::string type_name(const std::type_info& type) const;
};

}  // namespace rg
