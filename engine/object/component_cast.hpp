#pragma once
/// component_cast<T>: "is this component a T?", with dynamic_cast's exact answer, learnt once per
/// registered class instead of asked again for every component on every look-up.
///
///     if (auto* collider = rg::component_cast<Collider>(component)) ...   // as dynamic_cast<Collider*>
///
/// GameObject::get<T> and its family (and through them World::find_object(s)_of_type) use it.
///
/// How it works. Every registered class has one `ComponentClass` (the object model's part of its
/// TypeInfo), which the components of that class point at. It holds one verdict per asked-for
/// type T: unknown, no or yes. The first time a component of class C is tested against T, the
/// test is a real `dynamic_cast<T*>` and its outcome is stored in C's record; from then on every
/// component of C is answered from the record. The outcome of a dynamic_cast depends only on the
/// class of the complete object, so the stored answer is exact for any T: a registered class, a
/// base (registered or not, abstract or not), an interface a component implements beside
/// Component, even a class the component does not derive from. Nothing needs to be declared:
/// the registry does not have to know a class's bases, and the order of registration does not
/// matter.
///
/// Which components fall back to a plain dynamic_cast on every test: those whose class was never
/// registered (ad-hoc test classes), which have no record. T = Component (or Object) needs no
/// test, and T = Behaviour reads a flag every Behaviour sets in its constructor.
///
/// Cost of one test of a registered class, once learnt: two dependent loads (component →
/// its record → one verdict byte inside the record) and a compare, about 1 ns (bench_lookup:
/// a miss over eight components about 1.3× a loop comparing stored pointers, a tenth of the
/// dynamic_casts); a found T derived from Component is then a static_cast. A found interface
/// (T not derived from Component) still costs one dynamic_cast (cross casts have no static
/// form), but only on a hit, never on a miss. Learning: one dynamic_cast per (class, T) pair per
/// registry. A record holds the verdicts of the first 64 numbers in itself (64 bytes); later
/// numbers go to an array that grows to the highest number asked of that class, one byte each,
/// one load further away.
///
/// Numbers and registries. Each C++ type asked for gets a process-wide number on first use
/// (`lookup_number<T>()`), the index into every record's verdicts. The numbering is the only
/// state shared across engines and says nothing about any of them; the verdicts live in the
/// records, which belong to the TypeInfo of one registry (one per engine), so two engines,
/// or one after another in a test, never share answers and each learns its own.
///
/// Threads: a look-up may write the record it reads, like the rest of the object model it
/// belongs to the thread that runs its engine. Numbering is safe from any thread.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/component.hpp"

namespace rg {

/// What the object model keeps per registered component class (TypeInfo derives from it): the
/// learnt answers of component_cast. Components point at their class's record from `attach` on.
class ComponentClass {
public:
    enum class Verdict : std::uint8_t { unknown = 0, no = 1, yes = 2 };

    /// What is known about "a component of this class is a T" for T's number.
    Verdict verdict(std::uint32_t number) const {
        if (number < near_count) return static_cast<Verdict>(near_[number]);
        const std::uint32_t far = number - near_count;
        return far < far_.size() ? static_cast<Verdict>(far_[far]) : Verdict::unknown;
    }
    /// Stores the outcome of the real test. A cache of a fixed fact, hence const.
    void learn(std::uint32_t number, bool is_a) const;

private:
    // The first numbers (a game asks for a few dozen types) sit in the record itself, one load
    // from the component's pointer to it; later ones in an array that grows as they are asked.
    static constexpr std::uint32_t near_count = 64;
    mutable std::uint8_t near_[near_count] = {};
    mutable std::vector<std::uint8_t> far_;
};

namespace detail {
/// The next unused type number, from 0; thread-safe.
std::uint32_t next_lookup_number();
}  // namespace detail

/// T's process-wide number, given on first use (see the top of this header).
template <class T>
std::uint32_t lookup_number() {
    static const std::uint32_t number = detail::next_lookup_number();
    return number;
}

namespace detail {

/// A component already known to be a T.
template <class T>
T* cast_known(Component& c) {
    if constexpr (requires(Component* p) { static_cast<T*>(p); }) return static_cast<T*>(&c);
    else return dynamic_cast<T*>(&c);  // an interface beside Component, or a virtual base
}

/// component_cast with T's number looked up by the caller, once for a whole loop.
template <class T>
T* component_cast_numbered(Component& c, std::uint32_t number) {
    const ComponentClass* record = c.component_class();
    if (!record) return dynamic_cast<T*>(&c);
    switch (record->verdict(number)) {
        case ComponentClass::Verdict::no: return nullptr;
        case ComponentClass::Verdict::yes: return cast_known<T>(c);
        case ComponentClass::Verdict::unknown: break;
    }
    T* t = dynamic_cast<T*>(&c);
    record->learn(number, t != nullptr);
    return t;
}

template <class T>
inline constexpr bool needs_lookup =
    !std::is_base_of_v<T, Component> && !std::is_same_v<std::remove_cv_t<T>, Behaviour>;

/// Tests many components against one T, looking T's number up once.
template <class T>
class ComponentCaster {
public:
    ComponentCaster() {
        if constexpr (needs_lookup<T>) number_ = lookup_number<std::remove_cv_t<T>>();
    }
    T* operator()(Component& c) const {
        if constexpr (std::is_base_of_v<T, Component>) return &c;
        else if constexpr (std::is_same_v<std::remove_cv_t<T>, Behaviour>)
            return c.is_behaviour() ? static_cast<Behaviour*>(&c) : nullptr;
        else return component_cast_numbered<T>(c, number_);
    }

private:
    std::uint32_t number_ = 0;
};

}  // namespace detail

/// The same answer as `dynamic_cast<T*>(&c)`; see the top of this header for the cost.
template <class T>
T* component_cast(Component& c) {
    return detail::ComponentCaster<T>()(c);
}
template <class T>
const T* component_cast(const Component& c) {
    return detail::ComponentCaster<const T>()(const_cast<Component&>(c));
}

}  // namespace rg
