/*
 * Gives weapon source files the template body that registers the shared round fields and trigger
 * methods, so they can instantiate it for their own type.
 */
#pragma once
// The round accounting fields as each key-driven weapon type describes them (its .cpp includes
// this beside the type registry).

#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/clip_weapon.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

// The same template is defined in clip_weapon.cpp, and C++ requires the definitions to match, so
// change both together.
template <class T>
void ClipWeapon::describe_rounds(rg::TypeBuilder<T>& t) {
    t.field("totalRounds", &ClipWeapon::totalRounds).min(0);
    t.field("roundsPerClip", &ClipWeapon::roundsPerClip).min(0);
    t.field("roundsInClip", &ClipWeapon::roundsInClip).min(0);
    t.field("roundsInExcess", &ClipWeapon::roundsInExcess).min(0);
    t.field("fireRate", &ClipWeapon::fireRate).units("seconds").min(0);
    t.field("lastFire", &ClipWeapon::lastFire).units("seconds");
    t.field("activteTrigger", &ClipWeapon::activteTrigger);
    t.field("reloading", &ClipWeapon::reloading);
    // PullTrigger, Reload, ReleaseTrigger and ReloadClip are virtual, so a call through these
    // pointers reaches the weapon's own override.
    t.method("PullTrigger", &ClipWeapon::PullTrigger);
    t.method("Reload", &ClipWeapon::Reload);
    t.method("ReleaseTrigger", &ClipWeapon::ReleaseTrigger);
    t.method("UpdateRoundCount", &ClipWeapon::UpdateRoundCount);
    t.method("ReloadClip", &ClipWeapon::ReloadClip);
}

}  // namespace game
