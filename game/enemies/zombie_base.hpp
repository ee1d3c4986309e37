#pragma once
// ZombieBase: what the two zombie behaviours, ZombieAIv2 and the older ZombieAI, have in common:
// the fields set on a zombie template, the state they keep, and the steps they take alike
// (target choice, the walk and its route, the restart rules, barriers, the frame order, the hit
// loop, the death processing and the removal). Each kind derives from it, keeps its own
// registration (its description starts with `t.inherit<ZombieBase>()`, so the common fields are
// described once, here) and overrides the steps where it differs; the `protected` virtual
// functions below are those points of difference.
//
// Registered as "ZombieBase" only so its description can be inherited; a ZombieBase placed on
// its own logs one error and switches itself off.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"
#include "game/core/asset_names.hpp"
#include "game/core/level_event_types.hpp"
#include "game/enemies/enemy.hpp"

namespace rg {
class Animator;
class Camera;
class Collider;
class Highlighter;
class NavMeshAgent;
class OffscreenIndicator;
struct ContactPoint;
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Barrier;
class GameManager;

/// Where the breach countdown hangs over the zombie's head, in the zombie's frame.
inline constexpr glm::vec3 kCountdownLocalPosition{0.277f, 2.172f, 0.559f};
/// The breach countdown's template, loaded by this fixed name; both zombie types declare it as
/// a required asset (through ZombieBase), so the content check proves it before play.
inline constexpr std::string_view kCountdownTemplate = asset_names::CountdownTemplate;

/// Once-per-scene memory of a countdown template that could not be had, kept as
/// engine.shared<CountdownTemplateReport>().
struct CountdownTemplateReport {
    /// SceneManager::load_count() of the scene whose zombie last logged the error; -1 for none.
    int reportedInLoad = -1;
};

class ZombieBase : public rg::Behaviour, public Enemy {
public:
    enum class enumAttackWaypoints { closest = 0, custom = 1, customMultiple = 2 };

    /// A hit strictly above this height over the zombie's origin is a headshot, metres.
    static constexpr float kHeadHeight = 3.3f;
    /// A jumper this close to the camera, metres, restarts the level.
    static constexpr float kJumperReach = 7.0f;
    /// How fast an attacking zombie turns to its waypoint's orientation, degrees per second.
    static constexpr float kFaceTurnRate = 300.0f;
    /// How much a blocked zombie's arrival radius widens per frame without progress, metres.
    static constexpr float kWaypointWidening = 0.025f;
    /// Seconds from an attacking zombie that attacks the player to the restart.
    static constexpr double kAttacksPlayerRestartDelay = 0.5;
    /// Seconds between a barrier's break and the zombie walking on.
    static constexpr double kBarrierReleaseDelay = 0.1;

    // --- set in the level editor or on the zombie template (described here) ---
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
    /// ZombieAIv2: from the level manager's AttacksPlayerMission (a field of that kind).
    /// ZombieAI: set when the zombie touches the player.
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
    /// Arrival radius of mode customMultiple, metres; each kind starts it at its own radius.
    float waypointT = 0.0f;
    float oldWaypointDistance = -1.0f;
    float destoryTime = 5.0f;
    rg::Ref<rg::GameObject> countdown;
    rg::Ref<rg::GameObject> countdownPrefab;
    rg::Ref<rg::Highlighter> hfEffect;
    rg::Ref<rg::Highlighter> hf;
    rg::Ref<rg::GameObject> notifyMeNode;
    rg::AudioClipRef bodyImpact;
    /// ZombieAI: set in the level editor. ZombieAIv2: found by its bone path when created.
    rg::Ref<rg::GameObject> headObject;
    rg::Ref<rg::GameObject> headSplatterObject;
    rg::Ref<rg::Transform> centerOfMass;
    rg::Ref<rg::Transform> measurePoint;
    rg::Ref<rg::NavMeshAgent> agent;
    rg::Ref<rg::Animator> anim;
    rg::Ref<GameManager> gm;

    // --- operations ---
    bool IsAlive() const override { return alive; }
    /// Remembers the object told "ObjectDeactivated" when this zombie dies.
    void NotifyMeOnDisable(rg::GameObject* node);
    /// Starts the attack (each kind says how).
    virtual void TriggerAttack() {}
    /// Asks the level manager to reload the level if the zombie still has health.
    void ReloadLevelIfAlive();
    /// Chooses `waypoint` by `attackWaypoint` (the kind's GetClosestWaypoint for closest, and
    /// for custom without a target, with an error line), plus `waypointAdjustment`.
    void SelectWaypoint();
    /// The nearest direct child of "#EnemyWaypoints" (earlier child on ties), or the parent's
    /// own position when it has none; (0, 0, 0) without the object.
    virtual glm::vec3 GetClosestWaypoint();
    /// Child `index` (counted from 1) of "Zombie Attack Waypoints", or nullptr.
    rg::Transform* GetWaypoint(int index);

    /// See Enemy: the hit loop is shared; each kind says what a killing head or body hit does.
    void TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                              const rg::Collision& contact) override;
    void Kill() override {}
    void KillGrenade() override {}
    /// Disables every collider on the zombie and its children.
    void DisableAllColliders();

    // Timed routines.
    /// After `delayedStartInSeconds`: picks the waypoint, heads there (unless it is "no point")
    /// and takes the level manager's hit sound.
    rg::Routine StartMovement();
    /// Waits the barrier's breakTime, asks it to break, and kBarrierReleaseDelay later walks on.
    rg::Routine BreakBarrier(rg::Ref<Barrier> barrier);
    /// Waits the barrier's crackTime, then asks it to break (a barrier gone by then is skipped).
    rg::Routine CrackBarrier(rg::Ref<Barrier> barrier);
    /// Removes the outline components at once, then after `destoryTime` deactivates and
    /// destroys the zombie.
    rg::Routine DelayedDestory();

    void awake() override;
    /// The frame order both kinds keep:
    ///  1. the kind's BeforeFrameSteps;
    ///  2. nothing more while the agent is missing or off or a barrier is being broken; a moving
    ///     custom target is followed; the first movement of a living zombie is noted;
    ///  3. the restart rules; 4. route progress (customMultiple); 5. the arrow on approach;
    ///  6. facing the waypoint while attacking; 7. the attack on arrival; 8. the outline goes off
    ///  with the zombie's life; 9. the death processing; 10. jump links; 11. the walk pace for
    ///  the animation; 12. `elapsedTime` grows by the frame's time.
    void update() override;
    /// A hit by a collider tagged "Weapon" goes to TakeProjectileDamage, then the kind's
    /// ReactToTouch handles the touch.
    void on_collision_enter(const rg::Collision& collision) override;
    /// The kind's ReactToTouch handles the touch; unless that ended it, an object tagged
    /// "Barrier" is broken when the zombie is not already breaking one.
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<ZombieBase>& t);

protected:
    // --- steps every kind takes (called from the kinds' own hooks) ---
    /// Takes the countdown template (see CountdownTemplate) as `countdownPrefab`.
    void TakeCountdownTemplate();
    /// The shared end of `start()`: random pace, `measurePoint` from `centerOfMass`, the
    /// StartMovement routine, and an error line for mode customMultiple without a route.
    void BeginApproach();
    /// Adds the red-to-black flashing outline once (`hfEffect`, with `hf` the first highlighter).
    void AddAttackFlash();
    /// Hangs a copy of `countdownPrefab` over the zombie's head once (`countdown`).
    void ShowBreachCountdown();
    /// Touching an object tagged "RestartObject" marks the zombie restarting and restarts the
    /// level (true); anything else does nothing (false).
    bool RestartOnRestartObject(const rg::GameObject& other);
    /// Asks the level manager, if any, to reload the level.
    void ReloadLevel();
    /// Explosion-kill effects: the hit sound and a copy of the level manager's
    /// bloodGorePrefabHigh at the head, removed after 3 s.
    void ExplosionKillEffects();
    /// Remembers how the zombie was killed: the first blow that took health to 0 or below.
    void NoteKillingBlow(KillHow how);
    /// The off-screen indicator manager of the level (the HUD's), or nullptr.
    rg::OffscreenIndicator* Indicators() const;

    // --- where the kinds differ ---
    /// The arrival radius mode customMultiple returns to on reaching an entry, metres.
    virtual float ArrivalRadius() const { return 0.0f; }
    /// The kind's class-wide `playerMoves` (the player rides: no arrow on approach).
    virtual bool PlayerMoves() const { return true; }
    /// Distance to the camera under which an approaching zombie gets its arrow, metres.
    virtual float ArrowDistance() const { return 0.0f; }
    /// The transform the off-screen arrow points at (may be empty).
    virtual rg::Transform* IndicatorTarget() { return &transform(); }
    /// Step 1 of the frame, before everything else.
    virtual void BeforeFrameSteps() {}
    /// Route progress reached the current entry of `customWaypoints` this frame.
    virtual void OnRouteEntryReached() {}
    /// Whether the attack on arrival starts now; `distance` is the route distance of step 4.
    virtual bool ShouldAttackOnArrival(float /*distance*/) const { return false; }
    /// Step 11: the walk pace for the animation.
    virtual void SetWalkPace() {}
    /// What touching `other` does; true when nothing more may happen (the level restarts).
    virtual bool ReactToTouch(const rg::GameObject& /*other*/) { return false; }
    /// A head hit took health to 0 or below at `point`.
    virtual void HeadshotKilled(const rg::ContactPoint& /*point*/) {}
    /// A body hit took health to 0 or below.
    virtual void BodyKilled() {}
    /// Death processing, between the detachment from the parent and the kill report: the
    /// rigid body's part (ZombieAIv2 leaves collisions).
    virtual void LeaveCollisions() {}
    /// Death processing, after the colliders are off: the kind's sounds.
    virtual void AfterDeath() {}
    /// Whether the wave director counts this kind's kills when no wave is active.
    virtual bool ReportsToDirector() const { return true; }

private:
    /// Step 4 of the frame: route progress in mode customMultiple for a living zombie with a
    /// `measurePoint`: sets `distance` to the current route entry and, within `waypointT`,
    /// moves on to the next entry (staying on the last) with the radius back at ArrivalRadius.
    /// A blocked zombie's radius widens by kWaypointWidening a frame. True when the zombie
    /// reached its entry this frame; `distance` stays untouched when the route does not apply
    /// or the entry is missing.
    bool FollowRoute(float& distance);
    /// Step 3 of the frame: a living jumper restarts the level within kJumperReach of `camera`
    /// (nullptr: no camera) or once attacking; any other zombie that attacks the player and is
    /// attacking with health left, and does not attack a critical item, invokes
    /// ReloadLevelIfAlive after kAttacksPlayerRestartDelay.
    void ApplyRestartRules(const rg::Camera* camera);
    /// Step 5: the arrow on approach, once, while the player does not ride.
    void AddApproachArrow(const rg::Camera* camera);
    /// Step 6: with `forceFaceWaypoint`, an attacking zombie with a custom target stops the
    /// agent moving and turning it and turns toward the target's orientation at kFaceTurnRate.
    void FaceCustomWaypoint();
    /// Step 10: "Walk" when the agent leaves a jump link, "Jump" when it starts one (if
    /// `showJumpingAnimation`).
    void UpdateJumpAnimation();
    /// Starts breaking `barrier` unless another zombie already is: attack animation, the agent
    /// stopped, and the BreakBarrier and CrackBarrier routines.
    void StartBreakingBarrier(Barrier& barrier);
    /// Step 9, once: the indicator goes, the outline goes off, `alive` is cleared, the kind
    /// leaves collisions, the zombie leaves its parent, EnemyKilled is published (points and
    /// the kill report), "ObjectDeactivated" goes to `notifyMeNode`, the colliders go off, the
    /// kind's sounds, and a zombie still in the scene stops and starts DelayedDestory.
    void ProcessDeath();

    std::optional<KillHow> killingBlow_;
};

inline auto enum_entries(ZombieBase::enumAttackWaypoints) {
    using E = ZombieBase::enumAttackWaypoints;
    return std::array<std::pair<const char*, E>, 3>{
        {{"closest", E::closest}, {"custom", E::custom}, {"customMultiple", E::customMultiple}}};
}

}  // namespace game
