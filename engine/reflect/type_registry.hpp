#pragma once
/// The type registry: every component and behaviour type describes itself once, beside its
/// class, and the content loader, the cloner and by-name calls all work from that description.
///
///     class Spinner : public rg::Behaviour {
///     public:
///         float speed = 90.0f;
///         float radius = 0.5f;
///         rg::Ref<rg::GameObject> target;
///         void Kill();
///         rg::Routine Spin(float seconds);
///         static void describe(rg::TypeBuilder<Spinner>& t) {
///             t.field("speed", &Spinner::speed).units("degrees per second").range(0, 720);
///             t.field("radius", &Spinner::radius).units("metres").above(0);
///             t.field("target", &Spinner::target);
///             t.method("Kill", &Spinner::Kill);      // by-name messages and delayed calls
///             t.routine("Spin", &Spinner::Spin);     // routines started by name
///         }
///     };
///     registry.add<Spinner>("Spinner");
///
/// A derived type lists its base's fields and methods with `t.inherit<Base>()` (the base must be
/// registered first). Number fields may declare limits (`range`, `min`, `above`, `max`), which
/// the content loader holds every value to (see field_limits.hpp). Methods take no argument or
/// one (bool, int, float, string, vec3, a game object or a component pointer, or a Ref);
/// numbers convert between int and float.
///
/// Engine and game headers keep `describe` out of line, so that their includers do not compile
/// this header and the JSON library: the header forward-declares `template <class T> class
/// TypeBuilder;` and declares `static void describe(rg::TypeBuilder<T>& t);`, and the .cpp
/// includes this header, plus the `*_codec.hpp` header of any asset-handle field it describes
/// (audio_asset_fields_codec.hpp, ui_assets_codec.hpp, ...; `field` refuses a type without its
/// codec in sight).

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/component_cast.hpp"
#include "engine/object/message.hpp"
#include "engine/object/message_name.hpp"
#include "engine/reflect/field_codec.hpp"
#include "engine/reflect/field_limits.hpp"

namespace rg {

/// What reading one field from content came to.
struct FieldReadOutcome {
    /// "" or why the value cannot be read at all (wrong kind, bad reference): the file is refused.
    std::string error;
    /// "" or why a value of the right kind is refused by the field's limits, in one line
    /// ("is -2, must be at least 0; using 1.5"); the field kept what it held.
    std::string refused;
};

/// Type-erased access to one field of a component.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    /// Reads `value` into the field as its codec does, limits aside: "" or the reason.
    virtual std::string read(Component& c, const json& value, FieldReadContext& ctx) const = 0;
    /// Reads `value` into the field as content does: as `read`, then holds the number(s) read
    /// to `limits`, storing them only if each lies within.
    virtual FieldReadOutcome read_within(Component& c, const json& value, FieldReadContext& ctx,
                                         const FieldLimits& limits) const = 0;
    virtual json write(const Component& c) const = 0;
    virtual void copy(const Component& from, Component& to) const = 0;
    virtual void remap(Component& c, const ObjectRemap& map) const = 0;
};

struct FieldInfo {
    std::string name;
    std::string type_name;
    std::string units;
    /// Bounds, inclusive unless `min_exclusive`; checked when content is read.
    std::optional<double> min, max;
    bool min_exclusive = false;
    /// True for number fields (see FieldNumbers), the only ones that take limits.
    bool takes_limits = false;
    std::string doc;
    json default_value;
    std::shared_ptr<const FieldAccess> access;

    FieldLimits limits() const { return FieldLimits{min, max, min_exclusive}; }
};

/// Reads `value` into `target` as content does (see FieldAccess::read_within). A codec may also
/// declare `static std::string refuse(const F& read, const F& kept)`: "" to store the value
/// read, else the one-line warning, and the field keeps what it held (as with limits).
template <class F>
FieldReadOutcome read_field_within(F& target, const json& value, FieldReadContext& ctx, const FieldLimits& limits) {
    if constexpr (LimitedNumbers<F>) {
        if (limits.any()) {
            F read_value = target;
            if (std::string err = FieldCodec<F>::read(value, read_value, ctx); !err.empty()) return {std::move(err), {}};
            std::string refused = check_limits(limits, read_value, value, FieldCodec<F>::write(target));
            if (refused.empty()) target = std::move(read_value);
            return {{}, std::move(refused)};
        }
    }
    if constexpr (requires(const F& f) {
                      { FieldCodec<F>::refuse(f, f) } -> std::convertible_to<std::string>;
                  }) {
        // A codec with `refuse` holds whole values to rules of their own, as limits hold numbers.
        F read_value = target;
        if (std::string err = FieldCodec<F>::read(value, read_value, ctx); !err.empty()) return {std::move(err), {}};
        std::string refused = FieldCodec<F>::refuse(read_value, target);
        if (refused.empty()) target = std::move(read_value);
        return {{}, std::move(refused)};
    }
    return {FieldCodec<F>::read(value, target, ctx), {}};
}

/// Outcome of calling a method by name.
enum class CallResult { called, no_such_method, bad_argument };

struct MethodInfo {
    std::string name;
    std::string argument_type;  // "" for none
    std::function<CallResult(Component&, const MessageArg&)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<std::optional<Routine>(Component&, const MessageArg&)> make;
};

/// An asset that a type loads by a name fixed in its code (not named by any field), so that a
/// content check can prove it is there before play: `{"Prefabs/Countdown", "template"}`.
struct RequiredAsset {
    std::string name;  ///< asset name, as `Assets::resolve` takes it
    std::string kind;  ///< "template", "scene", or an extension such as ".wav"
};

/// A registered type. Its ComponentClass part is what components of the type point at (the
/// look-up answers of component_cast.hpp).
struct TypeInfo : ComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    bool is_behaviour = false;
    std::uint8_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    /// Handlers and routines by the id of their name (see message_name.hpp).
    std::unordered_map<NameId, MethodInfo, NameIdHash> methods;
    std::unordered_map<NameId, RoutineInfo, NameIdHash> routines;
    /// Assets this type loads by fixed names at run time; see TypeBuilder::requires_asset.
    std::vector<RequiredAsset> required_assets;

    const FieldInfo* field(std::string_view field_name) const;
    /// The handler or routine of a name, or nullptr. The string forms hash the text once; the
    /// id forms (what declared names use) hash nothing.
    const MethodInfo* method(std::string_view method_name) const { return method(name_id(method_name)); }
    const MethodInfo* method(NameId id) const;
    const RoutineInfo* routine(std::string_view routine_name) const { return routine(name_id(routine_name)); }
    const RoutineInfo* routine(NameId id) const;
};

/// Converts a message argument to a handler's parameter type.
template <class A>
std::optional<A> message_arg_as(const MessageArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float> || std::is_same_v<D, int> || std::is_same_v<D, double>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, std::string> || std::is_same_v<D, glm::vec3>) {
        if (auto* v = std::get_if<D>(&arg)) return *v;
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>) {
        if (auto* g = std::get_if<GameObject*>(&arg)) return D(*g);
        if (auto* c = std::get_if<Component*>(&arg); c && *c) return D(&(*c)->game_object());
        if (std::holds_alternative<std::monostate>(arg)) return D(nullptr);
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
        if (auto* c = std::get_if<Component*>(&arg)) {
            if (!*c) return D(nullptr);
            if (auto* t = dynamic_cast<D>(*c)) return t;
        }
        return std::nullopt;
    } else {
        static_assert(sizeof(D) == 0, "unsupported message argument type");
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info, const T& defaults) : info_(info), defaults_(defaults) {}

    class FieldOptions {
    public:
        explicit FieldOptions(FieldInfo& f) : f_(f) {}
        FieldOptions& units(std::string u) {
            f_.units = std::move(u);
            return *this;
        }
        /// Limits, held to when content is read: `lo <= value <= hi`. Number fields only (a
        /// programming error otherwise); a vector's or list's every number is held to them.
        FieldOptions& range(double lo, double hi) {
            assert(lo <= hi && "range(lo, hi) needs lo <= hi");
            return min(lo).max(hi);
        }
        /// `value >= lo`.
        FieldOptions& min(double lo) {
            assert(f_.takes_limits && "limits apply to number fields only");
            f_.min = lo;
            f_.min_exclusive = false;
            return *this;
        }
        /// `value > lo`, for values that must not reach the bound (a radius, a divisor).
        FieldOptions& above(double lo) {
            assert(f_.takes_limits && "limits apply to number fields only");
            f_.min = lo;
            f_.min_exclusive = true;
            return *this;
        }
        /// `value <= hi`.
        FieldOptions& max(double hi) {
            assert(f_.takes_limits && "limits apply to number fields only");
            f_.max = hi;
            return *this;
        }
        FieldOptions& doc(std::string d) {
            f_.doc = std::move(d);
            return *this;
        }

    private:
        FieldInfo& f_;
    };

    /// Declares a field held in a member struct (`&MeshRenderer::material, &Material::colour`),
    /// so a component can keep related values together and still list them flat in content.
    template <class Owner, class S, class F>
    FieldOptions field(std::string name, S Owner::*outer, F S::*inner) {
        static_assert(std::is_base_of_v<Owner, T>);
        static_assert(CodecType<F>, "no FieldCodec for this field type");
        struct Access final : FieldAccess {
            S Owner::*o;
            F S::*m;
            Access(S Owner::*oo, F S::*mm) : o(oo), m(mm) {}
            F& at(Component& c) const { return (static_cast<Owner&>(static_cast<T&>(c)).*o).*m; }
            const F& at(const Component& c) const {
                return (static_cast<const Owner&>(static_cast<const T&>(c)).*o).*m;
            }
            std::string read(Component& c, const json& value, FieldReadContext& ctx) const override {
                return FieldCodec<F>::read(value, at(c), ctx);
            }
            FieldReadOutcome read_within(Component& c, const json& value, FieldReadContext& ctx,
                                         const FieldLimits& limits) const override {
                return read_field_within(at(c), value, ctx, limits);
            }
            json write(const Component& c) const override { return FieldCodec<F>::write(at(c)); }
            void copy(const Component& from, Component& to) const override { at(to) = at(from); }
            void remap(Component& c, const ObjectRemap& map) const override { FieldCodec<F>::remap(at(c), map); }
        };
        FieldInfo f;
        f.name = std::move(name);
        f.type_name = FieldCodec<F>::type_name();
        f.takes_limits = LimitedNumbers<F>;
        f.access = std::make_shared<Access>(outer, inner);
        f.default_value = FieldCodec<F>::write((static_cast<const Owner&>(defaults_).*outer).*inner);
        return add_field(std::move(f));
    }

    /// Declares a field readable from content. `Owner` may be T or one of its bases.
    template <class Owner, class F>
    FieldOptions field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        static_assert(CodecType<F>, "no FieldCodec for this field type");
        struct Access final : FieldAccess {
            F Owner::*m;
            explicit Access(F Owner::*mm) : m(mm) {}
            std::string read(Component& c, const json& value, FieldReadContext& ctx) const override {
                return FieldCodec<F>::read(value, static_cast<Owner&>(static_cast<T&>(c)).*m, ctx);
            }
            FieldReadOutcome read_within(Component& c, const json& value, FieldReadContext& ctx,
                                         const FieldLimits& limits) const override {
                return read_field_within(static_cast<Owner&>(static_cast<T&>(c)).*m, value, ctx, limits);
            }
            json write(const Component& c) const override {
                return FieldCodec<F>::write(static_cast<const Owner&>(static_cast<const T&>(c)).*m);
            }
            void copy(const Component& from, Component& to) const override {
                static_cast<Owner&>(static_cast<T&>(to)).*m = static_cast<const Owner&>(static_cast<const T&>(from)).*m;
            }
            void remap(Component& c, const ObjectRemap& map) const override {
                FieldCodec<F>::remap(static_cast<Owner&>(static_cast<T&>(c)).*m, map);
            }
        };
        FieldInfo f;
        f.name = std::move(name);
        f.type_name = FieldCodec<F>::type_name();
        f.takes_limits = LimitedNumbers<F>;
        f.access = std::make_shared<Access>(member);
        f.default_value = FieldCodec<F>::write(static_cast<const Owner&>(defaults_).*member);
        return add_field(std::move(f));
    }

    /// A later declaration of the same name replaces the earlier one (a derived class
    /// re-describing a base field).
    FieldOptions add_field(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return FieldOptions(existing);
            }
        info_.fields.push_back(std::move(f));
        return FieldOptions(info_.fields.back());
    }

    /// Declares a method callable by name (messages, delayed calls, bindings).
    template <class Owner>
    void method(std::string name, void (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        MethodInfo m{name, "", [fn](Component& c, const MessageArg&) {
                         (static_cast<Owner&>(static_cast<T&>(c)).*fn)();
                         return CallResult::called;
                     }};
        add_method(std::move(m));
    }
    template <class Owner, class A>
    void method(std::string name, void (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, T>);
        MethodInfo m{name, typeid(A).name(), [fn](Component& c, const MessageArg& arg) {
                         auto value = message_arg_as<A>(arg);
                         if (!value) return CallResult::bad_argument;
                         (static_cast<Owner&>(static_cast<T&>(c)).*fn)(*value);
                         return CallResult::called;
                     }};
        add_method(std::move(m));
    }
    /// Declares the handler of a declared message; its parameter must be the declared type
    /// (a `Ref<GameObject>` handler may take a `GameObject*` message).
    template <class Owner>
    void method(const MessageName<>& name, void (Owner::*fn)()) {
        method(std::string(name.name()), fn);
    }
    template <class Owner, class P, class A>
    void method(const MessageName<A>& name, void (Owner::*fn)(P)) {
        static_assert(handler_takes<P, A>(), "the handler's parameter is not the message's declared type");
        method(std::string(name.name()), fn);
    }

    /// Declares a routine that can be started by name.
    template <class Owner>
    void routine(std::string name, Routine (Owner::*fn)()) {
        add_routine(RoutineInfo{name, [fn](Component& c, const MessageArg&) -> std::optional<Routine> {
                                    return (static_cast<Owner&>(static_cast<T&>(c)).*fn)();
                                }});
    }
    template <class Owner, class A>
    void routine(std::string name, Routine (Owner::*fn)(A)) {
        add_routine(RoutineInfo{name, [fn](Component& c, const MessageArg& arg) -> std::optional<Routine> {
                                    auto value = message_arg_as<A>(arg);
                                    if (!value) return std::nullopt;
                                    return (static_cast<Owner&>(static_cast<T&>(c)).*fn)(*value);
                                }});
    }
    /// Declares a routine under its declared name; its parameter must be the declared type.
    template <class Owner>
    void routine(const RoutineName<>& name, Routine (Owner::*fn)()) {
        routine(std::string(name.name()), fn);
    }
    template <class Owner, class P, class A>
    void routine(const RoutineName<A>& name, Routine (Owner::*fn)(P)) {
        static_assert(handler_takes<P, A>(), "the routine's parameter is not its declared type");
        routine(std::string(name.name()), fn);
    }

    /// Declares an asset the type loads by a fixed name while it runs (`"Prefabs/Countdown"`,
    /// kind "template"). Nothing is loaded here: content checks read the list to prove that every
    /// scene using the type has what it needs.
    void requires_asset(std::string name, std::string kind) {
        info_.required_assets.push_back(RequiredAsset{std::move(name), std::move(kind)});
    }

    /// Copies the fields, methods, routines and required assets of a registered base type.
    template <class Base>
    void inherit();

    TypeInfo& info() { return info_; }
    void set_registry(class TypeRegistry* r) { registry_ = r; }

private:
    template <class P, class A>
    static constexpr bool handler_takes() {
        using D = std::remove_cvref_t<P>;
        return std::is_same_v<D, A> || (std::is_same_v<D, Ref<GameObject>> && std::is_same_v<A, GameObject*>);
    }
    // A later declaration of a name replaces the earlier one; two names with one id are refused.
    void add_method(MethodInfo m) {
        const NameId id = name_id(m.name);
        auto it = info_.methods.find(id);
        assert((it == info_.methods.end() || it->second.name == m.name) && "two method names share an id");
        if (it != info_.methods.end()) it->second = std::move(m);
        else info_.methods.emplace(id, std::move(m));
    }
    void add_routine(RoutineInfo r) {
        const NameId id = name_id(r.name);
        auto it = info_.routines.find(id);
        assert((it == info_.routines.end() || it->second.name == r.name) && "two routine names share an id");
        if (it != info_.routines.end()) it->second = std::move(r);
        else info_.routines.emplace(id, std::move(r));
    }

    TypeInfo& info_;
    const T& defaults_;
    class TypeRegistry* registry_ = nullptr;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// Registers T under `name` (the class name, letter for letter), calling T::describe if it
    /// has one. Registering a name twice is a programming error.
    template <class T>
    TypeInfo& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->is_behaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (std::is_base_of_v<Behaviour, T>) info->hooks = hooks_of<T>();
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        T defaults;
        TypeBuilder<T> builder(*info, defaults);
        builder.set_registry(this);
        if constexpr (requires { T::describe(builder); }) T::describe(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    /// Registered names, sorted.
    std::vector<std::string> names() const;

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> by_name_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

template <class T>
template <class Base>
void TypeBuilder<T>::inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo* base = registry_ ? registry_->find<Base>() : nullptr;
    assert(base && "inherit<Base>() needs Base registered first");
    if (!base) return;
    // Base accessors cast Component& to Base&; T& is a Base&, so they apply unchanged as long
    // as Base is T's first Component-derived base (the usual single inheritance).
    for (const auto& f : base->fields) info_.fields.push_back(f);
    for (const auto& [k, m] : base->methods) info_.methods.emplace(k, m);
    for (const auto& [k, r] : base->routines) info_.routines.emplace(k, r);
    for (const auto& a : base->required_assets) info_.required_assets.push_back(a);
}

}  // namespace rg
