#pragma once
/// By-name messages: a call by method name to every behaviour on an object that declares it.
///
/// Handlers are the methods in each type's description (`t.method(Kill, &Zombie::Kill)`).
/// Every behaviour on the object is offered the message in component order, enabled or not;
/// an inactive object (or one being destroyed) receives nothing. A missing receiver is not an
/// error: nothing happens and the count is 0. A receiver whose parameter does not match the
/// argument is skipped with one log line (a declared send can still meet one: a handler
/// registered under the same text by a plain string with another parameter type).
///
/// Game code sends declared names (engine/object/message_name.hpp): the argument is checked
/// when the send is compiled and the name's id was computed then, so a send looks handlers up
/// by id. The string forms are for names that come from content (animation events, a method
/// named in the level editor); they hash the text once per send and then go the same way.

#include <string_view>

#include "engine/object/message.hpp"
#include "engine/object/message_name.hpp"

namespace rg {

class GameObject;
class Component;

/// Sends to the behaviours of `target`; returns how many handled it.
int send_message(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Sends to `target`, then to each of its ancestors in turn; returns how many handled it.
int send_message_upwards(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Sends to `target` and every active descendant, depth first.
int broadcast_message(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Calls a method by name on one component; true if it was called.
bool call_method(Component& receiver, std::string_view method, const MessageArg& arg = {});

/// The same four by a key and an argument already wrapped, for code that keeps a name read
/// from content as `NameKey::of(text)`. Named apart so that a declared name never reaches
/// them by accident with an unchecked argument; game code calls the typed forms below.
int send_message_by_key(GameObject& target, const NameKey& method, const MessageArg& arg);
int send_message_upwards_by_key(GameObject& target, const NameKey& method, const MessageArg& arg);
int broadcast_message_by_key(GameObject& target, const NameKey& method, const MessageArg& arg);
bool call_method_by_key(Component& receiver, const NameKey& method, const MessageArg& arg);

/// Sends a declared message with no argument to the behaviours of `target`; returns how many
/// handled it.
inline int send_message(GameObject& target, const MessageName<>& method) {
    return send_message_by_key(target, static_cast<const NameKey&>(method), MessageArg{});
}
/// Sends a declared message with its argument; `value` must convert to the declared type
/// without narrowing, or the call does not compile.
template <class A, class V>
    requires SendableAs<V, A>
int send_message(GameObject& target, const MessageName<A>& method, V&& value) {
    return send_message_by_key(target, static_cast<const NameKey&>(method), to_message_arg<A>(A{std::forward<V>(value)}));
}

/// As send_message, to `target` and then each of its ancestors.
inline int send_message_upwards(GameObject& target, const MessageName<>& method) {
    return send_message_upwards_by_key(target, static_cast<const NameKey&>(method), MessageArg{});
}
template <class A, class V>
    requires SendableAs<V, A>
int send_message_upwards(GameObject& target, const MessageName<A>& method, V&& value) {
    return send_message_upwards_by_key(target, static_cast<const NameKey&>(method),
                                to_message_arg<A>(A{std::forward<V>(value)}));
}

/// As send_message, to `target` and every active descendant, depth first.
inline int broadcast_message(GameObject& target, const MessageName<>& method) {
    return broadcast_message_by_key(target, static_cast<const NameKey&>(method), MessageArg{});
}
template <class A, class V>
    requires SendableAs<V, A>
int broadcast_message(GameObject& target, const MessageName<A>& method, V&& value) {
    return broadcast_message_by_key(target, static_cast<const NameKey&>(method), to_message_arg<A>(A{std::forward<V>(value)}));
}

}  // namespace rg
