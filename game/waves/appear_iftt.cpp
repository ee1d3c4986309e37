/*
 * Hides an object's direct children at start and shows them when the trigger chosen by
 * trackingMode fires. A kill arrives as a message to ObjectDeactivated(), a delay runs as a
 * routine, and the player's distance is polled in update().
 */
#include "game/waves/appear_iftt.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/message_names.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/message_names.hpp"
#include "game/waves/child_activation.hpp"
#include "game/waves/message_names.hpp"

namespace game {

void AppearIFTT::start() {
    switch (trackingMode) {
        case enumTrackingMode::enemeyKilled:
            if (!child) {
                engine().log().error("child not set on AppearIFTT");
                break;
            }
            rg::send_message(*child, msg::NotifyMeOnDisable, &game_object());
            break;
        case enumTrackingMode::minDistance:
            if (rg::GameObject* found = engine().world().find_with_tag(tags::Player)) player = &found->transform();
            break;
        case enumTrackingMode::timeDelay:
            start_routine(routine::AppearAfterDelay, AppearAfterDelay());
            break;
    }
    // Runs in every mode, also after the error above: with no child to notify, the children stay
    // hidden until something else calls ObjectDeactivated().
    set_children_active(game_object(), false);
}

rg::Routine AppearIFTT::AppearAfterDelay() {
    co_await wait(delayTime);
    set_children_active(game_object(), true);
}

void AppearIFTT::update() {
    // activated latches the first approach, so leaving and coming back does not switch the
    // children again. If start() found no tagged player, this mode stays idle.
    if (trackingMode != enumTrackingMode::minDistance || activated || !player) return;
    // The comparison is strict, so the default minDistance of 0 never triggers.
    if (glm::distance(transform().position(), player->position()) < minDistance) {
        activated = true;
        set_children_active(game_object(), true);
    }
}

void AppearIFTT::ObjectDeactivated() { set_children_active(game_object(), true); }

void AppearIFTT::describe(rg::TypeBuilder<AppearIFTT>& t) {
    t.field("trackingMode", &AppearIFTT::trackingMode);
    t.field("child", &AppearIFTT::child);
    t.field("minDistance", &AppearIFTT::minDistance).units("metres").min(0);
    t.field("delayTime", &AppearIFTT::delayTime).units("seconds").min(0);
    t.method(msg::ObjectDeactivated, &AppearIFTT::ObjectDeactivated);
}

}  // namespace game
