#pragma once
/// Component: a part attached to a game object (an engine part or a game behaviour).

#include <string_view>

#include "engine/object/life.hpp"

namespace rg {

class GameObject;
class Transform;
class Engine;
class Behaviour;
class ComponentClass;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& game_object() const { return *owner_; }
    /// False until the component is attached to an object.
    bool attached() const { return owner_ != nullptr; }
    inline Transform& transform() const;
    /// The engine this component's object belongs to.
    Engine& engine() const { return *engine_; }
    /// The registered description of this component's type, or nullptr for types that were
    /// never registered (ad-hoc test types): those take no messages and are not cloned.
    const TypeInfo* type_info() const;
    /// Registered type name, or "" for unregistered types.
    std::string_view type_name() const;
    /// The object model's record of this component's registered class (the look-up answers of
    /// component_cast.hpp), or nullptr for unregistered types. Set by GameObject::attach.
    const ComponentClass* component_class() const { return type_; }
    /// True for every Behaviour (set by its constructor): a test without a dynamic_cast.
    bool is_behaviour() const { return is_behaviour_; }

    /// True once the component has been destroyed (or asked to be, at the end of this frame).
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    const ComponentClass* type_ = nullptr;  // the TypeInfo, seen as its object-model part
    // One byte for both flags: a Behaviour's own header starts in the byte after them.
    bool destroy_pending_ : 1 = false;
    bool is_behaviour_ : 1 = false;
};

}  // namespace rg
