#pragma once
// ZombieAI: the older zombie behaviour, still used by some levels. It walks, attacks, breaks
// barriers and dies much as ZombieAIv2 does; it differs in that its bones and sounds are set in
// the level editor, touching the player arms the half-second restart (rather than the mission
// deciding), it attacks on arrival 3 s after its first frame whatever its start delay, it takes
// flame damage from particle hits, and its kills only go to an active wave.
//
// The wave triggers adjust `extraHeath` and `speed`; the swarm trigger and the avoidance zone
// retarget it; ZombieJumper fills its route. The steps both kinds take alike live in
// zombie_common.* and zombie_death.*.

#include <array>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {
class Animator;
class AudioSource;
class Collider;
class Highlighter;
class NavMeshAgent;
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Barrier;
class GameManager;

class ZombieAI : public rg::Behaviour {
public:
    enum class enumAttackWaypoints { closest = 0, custom = 1, customMultiple = 2 };

    /// Class-wide values: engine.shared<ZombieAI>() (apart from ZombieAIv2's).
    struct Shared {
        bool playerMoves = false;
    };

    /// Arrival radius of mode customMultiple, metres: where `waypointT` starts and returns to.
    static constexpr float kWaypointRadius = 2.0f;

    // --- set in the level editor ---
    rg::Ref<rg::AudioSource> grownsAudio;
    rg::AudioClipRef zombieScream;
    rg::AudioClipRef zombieScreamEnd;
    rg::Ref<rg::GameObject> headObject;
    rg::Ref<rg::GameObject> headSplatterObject;
    rg::Ref<rg::Transform> centerOfMass;
    float speed = 0.0f;
    float maxSpeedVariation = 0.0f;
    float acceleration = 0.0f;
    float maxAccelerationVariation = 0.0f;
    bool isJumper = false;
    bool updateWaypointPositionContinusly = false;
    bool showJumpingAnimation = true;
    bool attacksCriticalItem = false;
    rg::Ref<rg::Transform> customWaypoint;
    std::vector<rg::Ref<rg::Transform>> customWaypoints;
    glm::vec3 waypointAdjustment{0.0f};
    float extraHeath = 0.0f;
    bool forceFaceWaypoint = false;
    float delayedStartInSeconds = 0.0f;
    enumAttackWaypoints attackWaypoint = enumAttackWaypoints::closest;

    // --- state ---
    /// Set when the zombie touches the player: arms the half-second restart.
    bool attacksPlayer = false;
    float health = 100.0f;
    bool alive = true;
    bool attacking = false;
    bool restarting = false;
    bool breakingBarrier = false;
    bool startedMovement = false;
    bool startedWalking = false;
    bool wasHeadshot = false;
    bool jumping = false;
    bool offscreenIndicator = false;
    float elapsedTime = 0.0f;
    glm::vec3 waypoint{0.0f};
    int waypointIndex = 0;
    float waypointT = kWaypointRadius;
    float oldWaypointDistance = -1.0f;
    float destoryTime = 5.0f;
    rg::Ref<rg::GameObject> countdown;
    rg::Ref<rg::GameObject> countdownPrefab;
    rg::Ref<rg::Highlighter> hfEffect;
    rg::Ref<rg::Highlighter> hf;
    rg::Ref<rg::GameObject> notifyMeNode;
    rg::AudioClipRef bodyImpact;
    rg::Ref<rg::AudioSource> flameImpact;
    rg::Ref<rg::GameObject> flameObj;
    rg::Ref<rg::Transform> measurePoint;
    rg::Ref<rg::NavMeshAgent> agent;
    rg::Ref<rg::Animator> anim;
    rg::Ref<GameManager> gm;

    // --- operations ---
    bool IsAlive() const { return alive; }
    void NotifyMeOnDisable(rg::GameObject* node);
    void TriggerAttack();
    void ReloadLevelIfAlive();
    void SelectWaypoint();
    glm::vec3 GetClosestWaypoint();
    rg::Transform* GetWaypoint(int index);

    void TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                              const rg::Collision& contact);
    /// Flame particles of `particleObject` touched the zombie: body damage, scream, burning.
    void TakeFlameDamage(rg::GameObject& particleObject);
    /// A particle system's particles hit this zombie; `particleObject` carries the system.
    void OnParticleCollision(rg::GameObject* particleObject);
    void Kill();
    void KillGrenade();
    void DisableAllColliders();

    rg::Routine StartMovement();
    rg::Routine BreakBarrier(rg::Ref<Barrier> barrier);
    rg::Routine CrackBarrier(rg::Ref<Barrier> barrier);
    rg::Routine SlowFlameOff();
    rg::Routine DelayedDestory();

    void awake() override;
    void start() override;
    void update() override;
    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<ZombieAI>& t);

private:
    bool ShouldAttackOnArrival(float distance) const;
    void ProcessDeath();
    /// What touching `other` does: a restart object restarts the level (true: nothing more
    /// happens); the player, the President or AF1 start the attack, and the player also arms the
    /// half-second restart.
    bool ReactToTouch(const rg::GameObject& other);
    void ReloadLevel();
};

inline auto enum_entries(ZombieAI::enumAttackWaypoints) {
    using E = ZombieAI::enumAttackWaypoints;
    return std::array<std::pair<const char*, E>, 3>{
        {{"closest", E::closest}, {"custom", E::custom}, {"customMultiple", E::customMultiple}}};
}

}  // namespace game
