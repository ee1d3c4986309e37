#pragma once
// The effects of a zombie's hits and death that both zombie behaviours share: hit sounds, blood,
// gore and the damage of a body hit. (The points and the kill report travel as the EnemyKilled
// level event; see ZombieBase.)

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"

namespace rg {
class Engine;
class GameObject;
class Random;
}  // namespace rg

namespace game {

class GameManager;
class WeaponDamage;

/// Minimum distance of the 3-D hit sound, metres.
inline constexpr float kHitSoundRange = 12.0f;
/// The hit effect sits this far toward the camera from the hit, metres.
inline constexpr float kBloodOffset = 0.1f;
/// Seconds the explosion-kill gore stays.
inline constexpr double kGoreLifetime = 3.0;

/// Adds a new fully 3-D audio source to `zombie` playing `clip` (every hit adds one; they go
/// with the zombie). A missing clip plays nothing.
void PlayHitSound(rg::GameObject& zombie, const rg::AudioClipRef& clip);

/// The start of every projectile hit: PlayHitSound with `bodyImpact`, then PlaceHitBlood at `at`.
/// Returns the projectile's WeaponDamage; without one, logs an error line and returns nullptr
/// (the sound and blood still come).
WeaponDamage* LandProjectileHit(rg::Engine& engine, rg::GameObject& zombie, GameManager* gm,
                                const rg::AudioClipRef& bodyImpact, rg::GameObject& projectile, const glm::vec3& at);

/// Body damage of one hit: `bodyDamage` plus a uniform offset within ±`damageRandomFactor`.
float BodyHitDamage(rg::Random& random, const WeaponDamage& damage);

/// A pooled BloodFX effect at `at`, turned to face the main camera and moved kBloodOffset
/// toward it. Skipped without a level manager or a free effect.
void PlaceHitBlood(rg::Engine& engine, GameManager* gm, const glm::vec3& at);

/// A pooled BloodFXHigh effect placed at `head` and parented to it.
void PlaceHeadshotBlood(GameManager* gm, rg::GameObject* head);

/// A copy of the level manager's bloodGorePrefabHigh at `head`, parented to it, removed after
/// kGoreLifetime.
void PlaceExplosionGore(GameManager* gm, rg::GameObject* head);

/// "KilledBreachingEnemy" to the object named "#GameManager", if any.
void SendKilledBreachingEnemy(rg::Engine& engine);

/// Disables every collider on `root` and its descendants.
void DisableCollidersIn(rg::GameObject& root);

}  // namespace game
