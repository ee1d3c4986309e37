/*
 * Throws out casings at a limited rate while the left mouse button is held, with nextFire as the
 * only state carried between frames. It reads the button itself, so casings follow the input and
 * not the weapon's rounds.
 */
#include "game/weapons/shell_eject.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace game {

void ShellEject::update() {
    if (!engine().input().mouse_button(rg::MouseButton::left)) return;
    const double now = engine().time().time();
    if (now <= nextFire) return;
    // The next time counts from now, not from the old nextFire, so a slow frame causes no burst to
    // catch up: at 5.03 s with fireRate 0.1 it becomes 5.13. It moves on even when no template is
    // set.
    nextFire = static_cast<float>(now + fireRate);
    const rg::GameObject* casing = bulletCasing.get();
    if (!casing) return;
    rg::GameObject& copy = rg::instantiate(*casing, transform().position(), transform().rotation());
    const int up = engine().random().range(kUpFrom, kUpTo);
    const int along = engine().random().range(kAlongFrom, kAlongTo);
    if (rg::RigidBody* body = copy.get<rg::RigidBody>())
        body->set_velocity(transform().transform_direction(
            {kSideSpeed, static_cast<float>(up), static_cast<float>(along)}));
}

void ShellEject::describe(rg::TypeBuilder<ShellEject>& t) {
    t.field("bulletCasing", &ShellEject::bulletCasing);
    t.field("ejectSpeed", &ShellEject::ejectSpeed).units("metres per second");
    t.field("fireRate", &ShellEject::fireRate).units("seconds").min(0);
    t.field("nextFire", &ShellEject::nextFire).units("seconds of game time");
}

}  // namespace game
