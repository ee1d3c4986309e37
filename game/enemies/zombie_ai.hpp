#pragma once
// ZombieAI: the older zombie behaviour, still used by some levels. It walks, attacks, breaks
// barriers and dies much as ZombieAIv2 does, through the steps both share in ZombieBase; it
// differs in that its bones and sounds are set in the level editor, touching the player arms the
// half-second restart (rather than the mission deciding), it attacks on arrival 3 s after its
// first frame whatever its start delay, it takes flame damage from particle hits, and its kills
// only go to an active wave (its EnemyKilled events say `reportsToDirector` false).
//
// The wave triggers adjust `extraHeath` and `speed`; the swarm trigger and the avoidance zone
// retarget it; ZombieJumper fills its route.

#include "game/enemies/zombie_base.hpp"

namespace rg {
class AudioSource;
}

namespace game {

class ZombieAI : public ZombieBase {
public:
    /// Class-wide values: engine.shared<ZombieAI>() (apart from ZombieAIv2's).
    struct Shared {
        bool playerMoves = false;
    };

    /// Arrival radius of mode customMultiple, metres: where `waypointT` starts and returns to.
    static constexpr float kWaypointRadius = 2.0f;

    ZombieAI() { waypointT = kWaypointRadius; }

    // --- set in the level editor (besides ZombieBase's) ---
    /// The groaning source, stopped at death.
    rg::Ref<rg::AudioSource> grownsAudio;
    rg::AudioClipRef zombieScream;
    rg::AudioClipRef zombieScreamEnd;

    // --- state ---
    rg::Ref<rg::AudioSource> flameImpact;
    rg::Ref<rg::GameObject> flameObj;

    // --- operations ---
    void TriggerAttack() override;
    glm::vec3 GetClosestWaypoint() override;
    /// Flame particles of `particleObject` touched the zombie: body damage, scream, burning.
    void TakeFlameDamage(rg::GameObject& particleObject);
    /// A particle system's particles hit this zombie; `particleObject` carries the system.
    void OnParticleCollision(rg::GameObject* particleObject);
    void Kill() override;
    void KillGrenade() override;

    rg::Routine SlowFlameOff();

    void awake() override;
    void start() override;

    static void describe(rg::TypeBuilder<ZombieAI>& t);

protected:
    float ArrivalRadius() const override { return kWaypointRadius; }
    bool PlayerMoves() const override;
    float ArrowDistance() const override;
    bool ShouldAttackOnArrival(float distance) const override;
    void SetWalkPace() override;
    /// A restart object restarts the level (true: nothing more happens); the player, the
    /// President or AF1 start the attack, and the player also arms the half-second restart.
    bool ReactToTouch(const rg::GameObject& other) override;
    void HeadshotKilled(const rg::ContactPoint& point) override;
    void BodyKilled() override;
    void AfterDeath() override;
    bool ReportsToDirector() const override { return false; }
};

}  // namespace game
