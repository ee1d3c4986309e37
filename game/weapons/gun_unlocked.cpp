/*
 * Brackets the banner's showing with one shared flag: Award raises hideMe on the engine-wide
 * CrosshairVisibility, and End lowers it again.
 */
#include "game/weapons/gun_unlocked.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/view/crosshair_visibility.hpp"

namespace game {

void GunUnlocked::Award() {
    if (anim) anim->set_enabled(true);
    engine().shared<CrosshairVisibility>().hideMe = true;
}

void GunUnlocked::Play() {
    // The null check leaves the banner silent, but otherwise working, when no source is assigned.
    if (audioSource) audioSource->play();
}

void GunUnlocked::End() {
    game_object().set_active(false);
    if (anim) anim->set_enabled(false);
    // Plain assignment, not a count: one End brings the crosshair back however many times Award
    // ran before it.
    engine().shared<CrosshairVisibility>().hideMe = false;
}

void GunUnlocked::describe(rg::TypeBuilder<GunUnlocked>& t) {
    t.field("audioSource", &GunUnlocked::audioSource);
    t.field("anim", &GunUnlocked::anim);
    t.method("Award", &GunUnlocked::Award);
    t.method("Play", &GunUnlocked::Play);
    t.method("End", &GunUnlocked::End);
}

}  // namespace game
