#include "game/core/level_events.hpp"

#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"

namespace game {

bool LevelEvents::live(const rg::Ref<rg::Component>& subscriber) {
    const rg::Component* component = subscriber.get();
    if (!component || component->destroy_pending() || !component->attached()) return false;
    // A destroyed object takes its subtree with it at the end of the frame; its children are
    // not marked until then, so look up the chain.
    for (const rg::GameObject* o = &component->game_object(); o; o = o->parent())
        if (o->destroy_pending()) return false;
    return true;
}

}  // namespace game
