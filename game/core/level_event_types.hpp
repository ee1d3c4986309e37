#pragma once
/// The level events: what one folder of the game tells the folders above it. Each is published
/// on `engine.shared<LevelEvents>()` by the one class named below and delivered at once (see
/// level_events.hpp). Pointers in an event are valid during its delivery only; keep a Ref.
/// A new event goes here, with who publishes it and when.

namespace rg {
class GameObject;
}

namespace game {

/// How an enemy was killed: the kind of the first blow that took its health to 0 or below.
enum class KillHow {
    body,       ///< a projectile's body hit (also: health run out by other means)
    headshot,   ///< a projectile's hit above the head line
    explosion,  ///< the by-name "Kill" (rockets, one grenade kind)
    grenade,    ///< the by-name "KillGrenade" (the other grenade kind)
    flame,      ///< flame particles (the older zombie only)
};

/// An enemy's death processing ran (the frame after its killing blow). Published by the enemy
/// behaviours (ZombieAIv2, ZombieAI) once per enemy, after the enemy has left its parent (so a
/// wave destroyed by this very kill does not take the enemy with it) and before its colliders
/// go. The kill route: the level manager pays the points and plays the popups, the active wave
/// counts the kill, or else the wave director does.
struct EnemyKilled {
    /// The enemy's object: alive flag already cleared, still in the scene.
    rg::GameObject* enemy = nullptr;
    KillHow how = KillHow::body;
    /// A head hit landed at or below 0 health before the death processing: the kill pays the
    /// headshot points (an explosion after a mere head hit does not).
    bool wasHeadshot = false;
    /// Counted by the wave director when no object tagged "ActiveWave" exists. The older
    /// zombie's kills are not: they count only towards an active wave.
    bool reportsToDirector = true;
};

/// The mission's current wave lost its last enemy (EnemyWaveManager::WaveOver, before the next
/// wave's story sequence starts), or a survival wave was spawned and killed (EnemyWaveManager,
/// before the next survival wave is generated).
struct WaveEnded {
    /// 1-based number of the wave that ended.
    int wave = 0;
};

/// The player's path follower reached a waypoint not reached the frame before (GameManager,
/// each frame; the first frame of a level raises the start waypoint). The waypoint-change
/// handlers of GameManager::SubscribeToWayPointChange hear it through this event too.
struct WaypointReached {
    /// Index of the waypoint reached.
    int index = 0;
};

/// A restart of the level was accepted (GameManager::ReloadLevel, first request only): the HUD
/// hides and the fade starts now; the scene reloads 1.6 s later.
struct LevelReloadStarting {};

/// The level manager awarded weapons through the carousel (GameManager::AwardNextGun and
/// AwardNextGunAndPrevious, after the carousel unlocked and selected; not without a carousel).
struct WeaponAwarded {
    /// Carousel index unlocked up to, or -1 for "the next weapon" (AwardNextGun).
    int gunIndex = -1;
    /// Whether the award showed its notice (AwardNextGun always does).
    bool showUI = true;
};

}  // namespace game
