/*
 * Scales both damage values at creation, then lowers them over time for shotgun shells that are
 * out of range. The range is measured from the exit point the weapon sends by message.
 */
#include "game/enemies/weapon_damage.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/wave_progress.hpp"
#include "game/enemies/message_names.hpp"

namespace game {

void WeaponDamage::awake() {
    const int waveIndex = engine().shared<WaveProgress>().waveIndex();
    // Indices 0 to 2 turn a damage of 100 into 115, and 3 onward into 105.
    const float factor = waveIndex < kEarlyWaveCount ? kEarlyWaveFactor : kLateWaveFactor;
    headDamage *= factor;
    bodyDamage *= factor;
}

namespace {
/// Weakens one damage value by `loss`, never below the floor (values at or under it stay).
void weaken(float& damage, float loss) {
    // Without this return, a value set below the floor, say 0.5, would be raised to 1 by the
    // clamp.
    if (damage <= WeaponDamage::kDamageFloor) return;
    damage -= loss;
    if (damage < WeaponDamage::kDamageFloor) damage = WeaponDamage::kDamageFloor;
}
}  // namespace

void WeaponDamage::update() {
    if (weaponType != weaponTypeEnum::ShotgunShell) return;
    // This is the straight line from the exit point, not the path flown; until SetExitPoint has
    // run, it is measured from the world origin.
    const float flown = glm::distance(transform().position(), exitPoint);
    if (flown <= effectiveRange) return;
    // With a frame of 0.02 s the loss is 7, so a damage of 20 falls to 13, 6 and then 1.
    const float loss = kFallOffPerSecond * engine().time().delta_time();
    weaken(headDamage, loss);
    weaken(bodyDamage, loss);
    impactGoreLevel = goreEnum::Low;
}

void WeaponDamage::describe(rg::TypeBuilder<WeaponDamage>& t) {
    t.field("impactGoreLevel", &WeaponDamage::impactGoreLevel);
    t.field("weaponType", &WeaponDamage::weaponType);
    t.field("effectiveRange", &WeaponDamage::effectiveRange).units("metres").min(0);
    t.field("headDamage", &WeaponDamage::headDamage).min(0);
    t.field("bodyDamage", &WeaponDamage::bodyDamage).min(0);
    t.field("damageRandomFactor", &WeaponDamage::damageRandomFactor).min(0);
    t.field("exitPoint", &WeaponDamage::exitPoint);
    t.method(msg::SetExitPoint, &WeaponDamage::SetExitPoint);
}

}  // namespace game
