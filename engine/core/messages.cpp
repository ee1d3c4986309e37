#include "engine/core/messages.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

namespace {
int deliver(GameObject& target, std::string_view method, const MessageArg& arg) {
    if (!target.active_in_hierarchy() || target.destroy_pending() || target.is_prototype()) return 0;
    int handled = 0;
    for (std::size_t i = 0; i < target.component_count(); ++i) {
        Component& c = target.component(i);
        if (c.destroy_pending()) continue;
        if (call_method(c, method, arg)) ++handled;
    }
    return handled;
}
}  // namespace

bool call_method(Component& receiver, std::string_view method, const MessageArg& arg) {
    const TypeInfo* type = receiver.type_info();
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!m) return false;
    if (m->call(receiver, arg) == CallResult::called) return true;
    receiver.engine().log().warning("Message '" + std::string(method) + "' to " + type->name + " on '" +
                                    receiver.game_object().name() + "': the argument has the wrong type");
    return false;
}

int send_message(GameObject& target, std::string_view method, const MessageArg& arg) {
    return deliver(target, method, arg);
}

int send_message_upwards(GameObject& target, std::string_view method, const MessageArg& arg) {
    int handled = 0;
    // Collect the chain first: a handler may re-parent or destroy along the way.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = &target; o; o = o->parent()) chain.emplace_back(o);
    for (auto& ref : chain)
        if (GameObject* o = ref.get()) handled += deliver(*o, method, arg);
    return handled;
}

int broadcast_message(GameObject& target, std::string_view method, const MessageArg& arg) {
    std::vector<Ref<GameObject>> order = collect_subtree(target);
    int handled = 0;
    for (auto& ref : order)
        if (GameObject* o = ref.get()) handled += deliver(*o, method, arg);
    return handled;
}

}  // namespace rg
