/*
 * Works as a one-shot gate between two groups of zombies. The held group is disabled and
 * remembered in start; update polls the group beneath this object and, once that is empty,
 * releases the held group and sends the message.
 */
#include "game/waves/when_all_killed_enable_next_part.hpp"

#include "engine/core/messages.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/enemies/zombie_ai.hpp"

namespace game {

void WhenAllKilledEnableNextPart::start() {
    if (!activateWhenEnimesKilled) return;
    for (ZombieAI* zombie : activateWhenEnimesKilled->get_all_in_children<ZombieAI>()) {
        zombie->set_enabled(false);
        zombinesToActivate.emplace_back(zombie);
    }
}

void WhenAllKilledEnableNextPart::update() {
    if (!scan) return;
    // This looks for ZombieAI components, not health, so a dead zombie counts until its component
    // is no longer found.
    if (!game_object().get_all_in_children<ZombieAI>().empty()) return;
    // Nothing here sets scan back to true, so the release and the message happen once.
    scan = false;
    // A held zombie may have been destroyed in the meantime, so each reference is tested.
    for (auto& zombie : zombinesToActivate)
        if (zombie) zombie->set_enabled(true);
    if (triggeredObject) rg::send_message(*triggeredObject, triggerFunction);
}

void WhenAllKilledEnableNextPart::describe(rg::TypeBuilder<WhenAllKilledEnableNextPart>& t) {
    t.field("activateWhenEnimesKilled", &WhenAllKilledEnableNextPart::activateWhenEnimesKilled);
    t.field("triggeredObject", &WhenAllKilledEnableNextPart::triggeredObject);
    t.field("triggerFunction", &WhenAllKilledEnableNextPart::triggerFunction);
}

}  // namespace game
