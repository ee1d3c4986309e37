/*
 * Looks up the shared pane once, on the first frame, and passes each later break request on to it.
 */
#include "game/enemies/barrier.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/breakable_glass.hpp"
#include "game/core/tags.hpp"

namespace game {

void Barrier::start() {
    // Every barrier of a level breaks the same pane: the first one tagged "BreakableGlass".
    breakable = {};
    // Only the object returned by the tag search is tried: if it has no BreakableGlass, the
    // reference stays empty and RequestBreak does nothing.
    if (rg::GameObject* glass = engine().world().find_with_tag(tags::BreakableGlass))
        breakable = glass->get<rg::BreakableGlass>();
    // Overrides a value set through the described field.
    triggered = false;
}

void Barrier::RequestBreak() {
    if (rg::BreakableGlass* glass = breakable.get()) glass->request_break();
}

void Barrier::describe(rg::TypeBuilder<Barrier>& t) {
    t.field("triggered", &Barrier::triggered);
    t.field("breakTime", &Barrier::breakTime).units("seconds").min(0);
    t.field("crackTime", &Barrier::crackTime).units("seconds").min(0);
    t.field("breakable", &Barrier::breakable);
    t.method("RequestBreak", &Barrier::RequestBreak);
}

}  // namespace game
