#pragma once
/// Declared names: a by-name message or a routine started by name, declared once as a typed
/// object (its text and the type of its argument) and used everywhere by that object.
///
///     inline constexpr rg::MessageName<> Kill{"Kill"};                  // no argument
///     inline constexpr rg::MessageName<rg::GameObject*> NotifyMeOnDisable{"NotifyMeOnDisable"};
///     inline constexpr rg::RoutineName<> DelayedDestory{"DelayedDestory"};
///
///     t.method(Kill, &Zombie::Kill);                 // the handler must take the declared type
///     rg::send_message(zombie, Kill);                // send_message(zombie, Kill, 3) does not compile
///     rg::send_message(child, NotifyMeOnDisable, &game_object());
///
/// A name's id is computed from its text when the declaration is compiled, so a send never
/// hashes a string; a type's description keys its handlers by the same id, and a send by a
/// string read from content (animation events, fields set in the level editor) reaches the
/// same handler through the id of its text. Ids are pure functions of the text: every engine
/// and registry of a process agrees on them, and nothing is stored process-wide.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/object/message.hpp"

namespace rg {

/// The id of a method or routine name: 64-bit FNV-1a of its text (exact case). Two different
/// names of one type having one id is refused when the type is described (an assertion).
struct NameId {
    std::uint64_t value = 0;
    friend constexpr bool operator==(NameId, NameId) = default;
};

/// The id of `text`; constexpr, so a declaration's id costs nothing at run time.
constexpr NameId name_id(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return NameId{h};
}

/// Hash for maps keyed by NameId (the id is already a hash).
struct NameIdHash {
    std::size_t operator()(NameId id) const noexcept { return static_cast<std::size_t>(id.value); }
};

/// A name and its id, as the senders below pass them on; made only from a declaration or
/// from a string read at run time (see `of`).
class NameKey {
public:
    /// The key of a name known only at run time (content); hashes `text` once.
    static NameKey of(std::string_view text) { return NameKey(text, name_id(text)); }
    constexpr std::string_view name() const { return name_; }
    constexpr NameId id() const { return id_; }

protected:
    constexpr NameKey(std::string_view text, NameId id) : name_(text), id_(id) {}

private:
    std::string_view name_;
    NameId id_;
};

/// The argument types a message or routine may declare: bool, int, float, std::string,
/// glm::vec3, GameObject*, or a pointer to a component type.
template <class A>
concept MessageArgType = std::is_void_v<A> || std::is_same_v<A, bool> || std::is_same_v<A, int> ||
                         std::is_same_v<A, float> || std::is_same_v<A, std::string> ||
                         std::is_same_v<A, glm::vec3> || std::is_same_v<A, GameObject*> ||
                         (std::is_pointer_v<A> && std::is_class_v<std::remove_pointer_t<A>> &&
                          !std::is_const_v<std::remove_pointer_t<A>>);

/// A value of type V may be sent as A: it converts without narrowing (`A{v}` compiles), so
/// a float never goes out as an int, nor a string as a bool.
template <class V, class A>
concept SendableAs = !std::is_void_v<A> && requires(V&& v) { A{std::forward<V>(v)}; };

/// Wraps a declared argument in the MessageArg that handlers receive. A component pointer
/// travels as `Component*` (the type must be complete where it is sent).
template <class A>
MessageArg to_message_arg(A value) {
    if constexpr (std::is_pointer_v<A> && !std::is_same_v<A, GameObject*>) {
        static_assert(std::is_base_of_v<Component, std::remove_pointer_t<A>>, "a pointer argument names a component type");
        return MessageArg{static_cast<Component*>(value)};
    } else {
        return MessageArg{std::move(value)};
    }
}

/// A by-name message (also a delayed call, `invoke`) with argument type `Arg` (void: none).
/// `text` must outlive the declaration: declare with a literal, `inline constexpr` in a header.
template <class Arg = void>
class MessageName : public NameKey {
    static_assert(MessageArgType<Arg>, "a message takes nothing or one bool, int, float, std::string, glm::vec3, "
                                       "GameObject* or component pointer");

public:
    using argument_type = Arg;
    constexpr explicit MessageName(std::string_view text) : NameKey(text, name_id(text)) {}
};

/// A routine that can be started and stopped by name, with argument type `Arg` (void: none).
/// Declared and used like MessageName.
template <class Arg = void>
class RoutineName : public NameKey {
    static_assert(MessageArgType<Arg>, "a routine takes nothing or one bool, int, float, std::string, glm::vec3, "
                                       "GameObject* or component pointer");

public:
    using argument_type = Arg;
    constexpr explicit RoutineName(std::string_view text) : NameKey(text, name_id(text)) {}
};

}  // namespace rg
