#pragma once
/// Component: a part attached to a game object (an engine part or a game behaviour).

#include <string_view>

#include "engine/object/life.hpp"

namespace rg {

class GameObject;
class Transform;
class Engine;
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
    const TypeInfo* type_info() const { return type_; }
    /// Registered type name, or "" for unregistered types.
    std::string_view type_name() const;

    /// True once the component has been destroyed (or asked to be, at the end of this frame).
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroy_pending_ = false;
};

}  // namespace rg
