/*
 * Delivers messages by method name to the components of one object, its ancestors or its subtree.
 * Text names are hashed once into a NameKey, and from there the text and key forms share one path.
 * Object sends end in deliver, which filters out objects that may not receive and offers the
 * message to each component through call_method_by_key. The counts returned are of components that
 * handled the message, not of objects reached.
 */
#include "engine/core/messages.hpp"

#include <cassert>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

namespace {
// The object's own state is tested once, before the loop, so a handler that deactivates it does
// not stop the components after it. The component count and each component's pending flag are read
// afresh, since a handler may change them.
int deliver(GameObject& target, const NameKey& method, const MessageArg& arg) {
    if (!target.active_in_hierarchy() || target.destroy_pending() || target.is_prototype()) return 0;
    int handled = 0;
    for (std::size_t i = 0; i < target.component_count(); ++i) {
        Component& c = target.component(i);
        if (c.destroy_pending()) continue;
        if (call_method_by_key(c, method, arg)) ++handled;
    }
    return handled;
}
}  // namespace

bool call_method_by_key(Component& receiver, const NameKey& method, const MessageArg& arg) {
    const TypeInfo* type = receiver.type_info();
    const MethodInfo* m = type ? type->method(method.id()) : nullptr;
    if (!m) return false;
    // The lookup compares ids only, so debug builds check the text too and catch two names with
    // the same id.
    assert(m->name == method.name() && "two method names share an id");
    // A missing method and a wrong argument type both give false, but only the second is logged.
    if (m->call(receiver, arg) == CallResult::called) return true;
    receiver.engine().log().warning("Message '" + std::string(method.name()) + "' to " + type->name + " on '" +
                                    receiver.game_object().name() + "': the argument has the wrong type");
    return false;
}

bool call_method(Component& receiver, std::string_view method, const MessageArg& arg) {
    return call_method_by_key(receiver, NameKey::of(method), arg);
}

int send_message_by_key(GameObject& target, const NameKey& method, const MessageArg& arg) { return deliver(target, method, arg); }

int send_message(GameObject& target, std::string_view method, const MessageArg& arg) {
    return deliver(target, NameKey::of(method), arg);
}

int send_message_upwards(GameObject& target, std::string_view method, const MessageArg& arg) {
    return send_message_upwards_by_key(target, NameKey::of(method), arg);
}

int send_message_upwards_by_key(GameObject& target, const NameKey& method, const MessageArg& arg) {
    int handled = 0;
    // Collect the chain first: a handler may re-parent or destroy along the way.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = &target; o; o = o->parent()) chain.emplace_back(o);
    // An object without a handler does not end the walk: two handlers on the target, none on its
    // parent and one on its grandparent give 3. A Ref that has become null is skipped.
    for (auto& ref : chain)
        if (GameObject* o = ref.get()) handled += deliver(*o, method, arg);
    return handled;
}

int broadcast_message(GameObject& target, std::string_view method, const MessageArg& arg) {
    return broadcast_message_by_key(target, NameKey::of(method), arg);
}

int broadcast_message_by_key(GameObject& target, const NameKey& method, const MessageArg& arg) {
    // The subtree is listed before the first delivery, so handlers can change the hierarchy
    // without upsetting the loop. deliver still tests each object when its turn comes.
    std::vector<Ref<GameObject>> order = collect_subtree(target);
    int handled = 0;
    for (auto& ref : order)
        if (GameObject* o = ref.get()) handled += deliver(*o, method, arg);
    return handled;
}

}  // namespace rg
