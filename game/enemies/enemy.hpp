#pragma once
/// Enemy: what waves, weapons and explosions may ask of any enemy, whatever its kind. Both
/// zombie behaviours (ZombieAIv2 and the older ZombieAI) implement it through ZombieBase; find
/// it with `object.get<Enemy>()` or `collider.game_object().get_in_parent<Enemy>()`. Where a
/// rule holds for one kind only (the breach countdown and KillAllAtWaypoint watch ZombieAIv2,
/// the wave's health adjustment and the swarm trigger only ZombieAI), the caller takes that
/// class instead.
///
/// All calls on the main thread, from a frame step, a contact or a by-name message. A kill is
/// not finished by the call: the enemy's death processing runs in its own next frame step and
/// publishes the EnemyKilled level event (level_event_types.hpp).

namespace rg {
class Collider;
class GameObject;
struct Collision;
}  // namespace rg

namespace game {

class Enemy {
public:
    virtual ~Enemy() = default;

    /// True from creation until the enemy's death processing has run; a killing blow leaves it
    /// true until then (hits and kills in between still count). Never true again.
    virtual bool IsAlive() const = 0;

    /// A projectile (an object tagged "Weapon" carrying WeaponDamage) struck the enemy:
    /// `projectileCollider` is the projectile's collider, `contact` the contact record whose
    /// points name the enemy's colliders struck. Each contact point is one hit: above the head
    /// line (3.3 m over the enemy's origin) it deals head damage, otherwise body damage with the
    /// projectile's random spread. Plays the hit sound and blood effect even when dead; a
    /// projectile without WeaponDamage logs one error and deals nothing.
    virtual void TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                                      const rg::Collision& contact) = 0;

    /// An explosion kill (what the by-name "Kill" does): health to 0 at once with the kind's
    /// death animation, the blood gore at the head; ignored once dead. Always pays the plain
    /// kill points unless a head hit had already killed.
    virtual void Kill() = 0;

    /// The grenade kill (the by-name "KillGrenade"): as Kill, with the grenade death animation.
    virtual void KillGrenade() = 0;
};

}  // namespace game
