#pragma once
// BulletHit: a bullet that leaves a hit effect. Its collider is switched on 0.1 s after it is
// made (so it does not hit the weapon that fired it) and the bullet goes after 3 s. A player's
// bullet (`isPlayer`) stays on contact and leaves `PF_OnHit` where it is; anyone else's is
// removed by its contact, unless it touched an enemy drone.

#include <vector>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class BulletHit : public rg::Behaviour {
public:
    /// Seconds from the first frame to the bullet's removal.
    static constexpr double kLifeTime = 3.0;
    /// Seconds from the first frame to the collider going on.
    static constexpr double kColliderDelay = 0.1;
    /// Seconds a copy of `PF_OnHit` lasts.
    static constexpr double kHitEffectLifeTime = 2.0;

    /// The effect a player's bullet leaves at each contact (level editor; none without it).
    rg::Ref<rg::GameObject> PF_OnHit;
    /// The player's bullet: it stays on contact and leaves `PF_OnHit`.
    bool isPlayer = false;
    /// Ricochet sounds, one played at random by PlayHitSound.
    std::vector<rg::AudioClipRef> Gun_Ricochets;

    /// Cancels any pending call of itself and switches on the collider of the bullet's object.
    void TurnOnCollider();
    /// Puts a random clip of `Gun_Ricochets` on the bullet's audio source and plays it (for
    /// animation and scene bindings; nothing in code calls it). Without clips or a source,
    /// nothing plays.
    void PlayHitSound();

    /// Schedules the removal (kLifeTime) and TurnOnCollider (kColliderDelay).
    void start() override;
    /// Logs "BHIT : <name>"; then the rule of `isPlayer` (see the top of this file).
    void on_collision_enter(const rg::Collision& collision) override;

    static void describe(rg::TypeBuilder<BulletHit>& t);
};

}  // namespace game
