#pragma once
/// ContractRef<I>: a weak handle to a component through a contract it implements, for the
/// contracts a lower folder declares and a higher folder's behaviour implements beside
/// rg::Behaviour (WeaponCarousel, LevelHud). It reads as empty once the component is destroyed,
/// as Ref<T> does. Found by look-up only, so the one cross-cast from component to contract lives
/// here and not at the call sites.

#include <cassert>
#include <cstddef>

#include "engine/object/component.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/ref.hpp"

namespace game {

template <class I>
class ContractRef {
public:
    ContractRef() = default;
    ContractRef(std::nullptr_t) {}

    /// The first live component on `object` that implements I, or an empty handle.
    static ContractRef on(const rg::GameObject& object) {
        for (std::size_t i = 0; i < object.component_count(); ++i) {
            rg::Component& c = object.component(i);
            if (c.destroy_pending()) continue;
            if (I* contract = dynamic_cast<I*>(&c)) return ContractRef(c, *contract);
        }
        return {};
    }
    /// `component` itself through I, or an empty handle when it does not implement I (or is
    /// being destroyed): for a component already held through another contract.
    static ContractRef of(rg::Component& component) {
        if (component.destroy_pending()) return {};
        if (I* contract = dynamic_cast<I*>(&component)) return ContractRef(component, *contract);
        return {};
    }
    /// As `on`, on `object` and then its descendants depth first, in the order of
    /// GameObject::get_in_children (inactive objects only with `include_inactive`).
    static ContractRef in_children(const rg::GameObject& object, bool include_inactive = false) {
        if (!include_inactive && !object.active_in_hierarchy()) return {};
        if (ContractRef found = on(object)) return found;
        for (std::size_t i = 0; i < object.child_count(); ++i)
            if (ContractRef found = in_children(object.child(i), include_inactive)) return found;
        return {};
    }

    /// The contract, or nullptr once the component is gone (or if none was found).
    I* get() const { return component_ ? contract_ : nullptr; }
    /// The implementing component, or nullptr.
    rg::Component* component() const { return component_.get(); }
    explicit operator bool() const { return get() != nullptr; }
    I* operator->() const {
        I* p = get();
        assert(p && "dereferenced an empty ContractRef");
        return p;
    }

private:
    ContractRef(rg::Component& component, I& contract) : component_(&component), contract_(&contract) {}
    rg::Ref<rg::Component> component_;
    I* contract_ = nullptr;
};

}  // namespace game
