#pragma once
// ZombieAIv2: the zombie behaviour. It picks the point it attacks, walks there on the
// navigation mesh after an optional delay, breaks barriers on the way and, standing still at its
// goal, starts its attack: animation and sound, a flashing red outline, a breach countdown over
// its head and an off-screen arrow. Touching a restart object, the player or the President
// restarts the level. The steps it takes alike with ZombieAI live in ZombieBase; its own rules
// are here and in zombie_ai_v2_damage.cpp (its kills, its death cry).
//
// The wave director, the wave triggers and the breach countdown use `alive`, `IsAlive`,
// `attackWaypoint`, `customWaypoint`, `customWaypoints`, `NotifyMeOnDisable`, `Kill` and
// `KillGrenade`.

#include <vector>

#include "engine/anim/root_motion_receiver.hpp"
#include "game/enemies/zombie_base.hpp"

namespace rg {
class AudioSource;
class RigidBody;
}  // namespace rg

namespace game {

class ZombieAIv2 : public ZombieBase, public rg::RootMotionReceiver {
public:
    /// Class-wide values: engine.shared<ZombieAIv2>().
    struct Shared {
        /// Copied from the level manager on each zombie's first frame: the player rides
        /// through the level, so zombies do not add their arrow on approach.
        bool playerMoves = false;
    };

    /// Arrival radius of mode customMultiple, metres: where `waypointT` starts and returns to.
    static constexpr float kWaypointMax = 2.5f;

    ZombieAIv2() { waypointT = kWaypointMax; }

    // --- set in the level editor or on the zombie template (besides ZombieBase's) ---
    rg::AudioClipRef grownsAudio;
    std::vector<rg::AudioClipRef> zombieDeathClips;
    rg::AudioClipRef attackAudio;
    int modelStructure = 1;
    bool attacksPresident = false;

    // --- state ---
    rg::Ref<rg::Transform> indicatorRoot;
    rg::Ref<rg::AudioSource> audioSource;
    rg::Ref<rg::RigidBody> rb;

    // --- operations ---
    /// Starts the attack: animation, sound, flashing outline, countdown and arrow. Does nothing
    /// before the start delay is over.
    void TriggerAttack() override;

    // Damage and death (zombie_ai_v2_damage.cpp).
    /// Explosion kill with the animation "Shot".
    void Kill() override;
    /// Explosion kill with the animation "KilledGrenade".
    void KillGrenade() override;
    void PlayDeathAudio();

    rg::Routine VIPAttackRestart();

    /// Root motion: the animation sets the agent's pace along its path.
    void on_animator_move(rg::Animator& animator) override;

    void awake() override;
    void start() override;

    static void describe(rg::TypeBuilder<ZombieAIv2>& t);

protected:
    float ArrivalRadius() const override { return kWaypointMax; }
    bool PlayerMoves() const override;
    float ArrowDistance() const override;
    rg::Transform* IndicatorTarget() override { return indicatorRoot.get(); }
    /// The authoring aid: red lines to the route and the waypoint.
    void BeforeFrameSteps() override;
    void OnRouteEntryReached() override;
    bool ShouldAttackOnArrival(float distance) const override;
    void SetWalkPace() override;
    /// A restart object, the player or the President restart the level (true: nothing more
    /// happens); AF1 starts the attack.
    bool ReactToTouch(const rg::GameObject& other) override;
    void HeadshotKilled(const rg::ContactPoint& point) override;
    void BodyKilled() override;
    void LeaveCollisions() override;
    void AfterDeath() override;

private:
    void KillSteps();
};

}  // namespace game
