#pragma once
// ZombieAIv2: the zombie behaviour. It picks the point it attacks, walks there on the
// navigation mesh after an optional delay, breaks barriers on the way and, standing still at its
// goal, starts its attack: animation and sound, a flashing red outline, a breach countdown over
// its head and an off-screen arrow. Touching a restart object, the player or the President
// restarts the level. Its damage and death half lives in zombie_ai_v2_damage.cpp; the steps it
// takes alike with ZombieAI live in zombie_common.* and zombie_death.*.
//
// The wave director, the wave triggers and the breach countdown use `alive`, `IsAlive`,
// `attackWaypoint`, `customWaypoint`, `customWaypoints`, `NotifyMeOnDisable`, `Kill` and
// `KillGrenade`.

#include <array>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/root_motion_receiver.hpp"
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
class RigidBody;
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Barrier;
class GameManager;

class ZombieAIv2 : public rg::Behaviour, public rg::RootMotionReceiver {
public:
    enum class enumAttackWaypoints { closest = 0, custom = 1, customMultiple = 2 };

    /// Class-wide values: engine.shared<ZombieAIv2>().
    struct Shared {
        /// Copied from the level manager on each zombie's first frame: the player rides
        /// through the level, so zombies do not add their arrow on approach.
        bool playerMoves = false;
    };

    /// Arrival radius of mode customMultiple, metres: where `waypointT` starts and returns to.
    static constexpr float kWaypointMax = 2.5f;
    /// A hit strictly above this height over the zombie's origin is a headshot, metres.
    static constexpr float kHeadHeight = 3.3f;

    // --- set in the level editor or on the zombie template ---
    rg::AudioClipRef grownsAudio;
    std::vector<rg::AudioClipRef> zombieDeathClips;
    rg::AudioClipRef attackAudio;
    float speed = 0.0f;
    float maxSpeedVariation = 0.0f;
    float acceleration = 0.0f;
    float maxAccelerationVariation = 0.0f;
    bool isJumper = false;
    bool updateWaypointPositionContinusly = false;
    bool showJumpingAnimation = true;
    bool attacksPlayer = false;
    bool attacksCriticalItem = false;
    rg::Ref<rg::Transform> customWaypoint;
    std::vector<rg::Ref<rg::Transform>> customWaypoints;
    glm::vec3 waypointAdjustment{0.0f};
    float extraHeath = 0.0f;
    bool forceFaceWaypoint = false;
    float delayedStartInSeconds = 0.0f;
    enumAttackWaypoints attackWaypoint = enumAttackWaypoints::closest;
    int modelStructure = 1;
    bool attacksPresident = false;

    // --- state ---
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
    float waypointT = kWaypointMax;
    float oldWaypointDistance = -1.0f;
    float destoryTime = 5.0f;
    rg::Ref<rg::GameObject> countdown;
    rg::Ref<rg::GameObject> countdownPrefab;
    rg::Ref<rg::Highlighter> hfEffect;
    rg::Ref<rg::Highlighter> hf;
    rg::Ref<rg::GameObject> notifyMeNode;
    rg::AudioClipRef bodyImpact;
    rg::Ref<rg::GameObject> headObject;
    rg::Ref<rg::GameObject> headSplatterObject;
    rg::Ref<rg::Transform> centerOfMass;
    rg::Ref<rg::Transform> measurePoint;
    rg::Ref<rg::Transform> indicatorRoot;
    rg::Ref<rg::NavMeshAgent> agent;
    rg::Ref<rg::Animator> anim;
    rg::Ref<rg::AudioSource> audioSource;
    rg::Ref<rg::RigidBody> rb;
    rg::Ref<GameManager> gm;

    // --- operations ---
    bool IsAlive() const { return alive; }
    /// Remembers the object told "ObjectDeactivated" when this zombie dies.
    void NotifyMeOnDisable(rg::GameObject* node);
    /// Starts the attack: animation, sound, flashing outline, countdown and arrow. Does nothing
    /// before the start delay is over.
    void TriggerAttack();
    /// Asks the level manager to reload the level if the zombie still has health.
    void ReloadLevelIfAlive();
    /// Chooses `waypoint` by `attackWaypoint`, plus `waypointAdjustment`.
    void SelectWaypoint();
    /// The nearest direct child of "#EnemyWaypoints" (earlier child on ties), or the parent's
    /// own position when it has none; (0, 0, 0) without the object.
    glm::vec3 GetClosestWaypoint();
    /// Child `index` (counted from 1) of "Zombie Attack Waypoints", or nullptr.
    rg::Transform* GetWaypoint(int index);

    // Damage and death (zombie_ai_v2_damage.cpp).
    /// A projectile tagged "Weapon" struck: head or body damage for each contact point.
    void TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                              const rg::Collision& contact);
    /// Explosion kill with the animation "Shot".
    void Kill();
    /// Explosion kill with the animation "KilledGrenade".
    void KillGrenade();
    void PlayDeathAudio();
    void DisableAllColliders();

    // Timed routines.
    rg::Routine StartMovement();
    rg::Routine BreakBarrier(rg::Ref<Barrier> barrier);
    rg::Routine CrackBarrier(rg::Ref<Barrier> barrier);
    rg::Routine VIPAttackRestart();
    rg::Routine DelayedDestory();

    /// Root motion: the animation sets the agent's pace along its path.
    void on_animator_move(rg::Animator& animator) override;

    void awake() override;
    void start() override;
    void update() override;
    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<ZombieAIv2>& t);

private:
    bool ShouldAttackOnArrival(float distance) const;
    void ProcessDeath();
    /// What touching `other` does: a restart object, the player or the President restart the
    /// level (true: nothing more happens); AF1 starts the attack.
    bool ReactToTouch(const rg::GameObject& other);
    void KillSteps();
    void DrawEditorAid();
    void ReloadLevel();
};

inline auto enum_entries(ZombieAIv2::enumAttackWaypoints) {
    using E = ZombieAIv2::enumAttackWaypoints;
    return std::array<std::pair<const char*, E>, 3>{
        {{"closest", E::closest}, {"custom", E::custom}, {"customMultiple", E::customMultiple}}};
}

}  // namespace game
