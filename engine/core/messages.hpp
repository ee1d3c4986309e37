#pragma once
/// By-name messages: a call by method name to every behaviour on an object that declares it.
///
/// Handlers are the methods in each type's description (`t.method("Kill", &Zombie::Kill)`).
/// Every behaviour on the object is offered the message in component order, enabled or not;
/// an inactive object (or one being destroyed) receives nothing. A missing receiver is not an
/// error. A receiver whose parameter does not match the argument is skipped with one log line.

#include <string_view>

#include "engine/object/message.hpp"

namespace rg {

class GameObject;

/// Sends to the behaviours of `target`; returns how many handled it.
int send_message(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Sends to `target`, then to each of its ancestors in turn; returns how many handled it.
int send_message_upwards(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Sends to `target` and every active descendant, depth first.
int broadcast_message(GameObject& target, std::string_view method, const MessageArg& arg = {});
/// Calls a method by name on one component; true if it was called.
bool call_method(Component& receiver, std::string_view method, const MessageArg& arg = {});

}  // namespace rg
