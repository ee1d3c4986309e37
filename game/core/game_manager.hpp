#pragma once
// GameManager: the level manager, one per level scene on "#GameManager" (tag "GameManager").
// Cross-folder API (other folders rely on these names); the owner of game/core completes it.

#include <functional>
#include <vector>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "game/weapons/weapon_system.hpp"

namespace rg {
class OffscreenIndicator;
class PathFollower;
}  // namespace rg

namespace game {

class WeaponCarousel;

enum class enumGameMode { story = 0, survival = 1 };

enum class PoolObjectType { BloodFX = 0, BloodFXHigh = 1, Bullet = 2, BulletShell = 3, BulletFX = 4, BulletGlassFX = 5 };

/// Waypoint-change event: (sender, always empty; index of the waypoint reached).
using ChangingHandler = std::function<void(rg::GameObject* sender, int i)>;

class GameManager : public rg::Behaviour {
public:
    /// Class-wide values: engine.shared<GameManager>().
    struct Shared {
        rg::Ref<GameManager> instance;
        bool reloading = false;
        rg::Ref<rg::OffscreenIndicator> offscreenIndicatorManager;
        int objectPoolBloodSize = 10;
        int objectPoolBulletSize = 20;
    };

    /// The single instance, or nullptr when the scene has none.
    static GameManager* GetStaticGameManager(rg::Engine& engine);
    /// Loads the scene named "Game Win".
    static void LoadWin(rg::Engine& engine);

    // Set in the level editor.
    int level = 0;
    enumGameMode GameMode = enumGameMode::story;
    bool playerMoves = true;
    bool AttacksPlayerMission = false;
    rg::AudioClipRef impactFX;
    rg::AudioClipRef emptyClipFX;
    rg::Ref<rg::GameObject> bloodGorePrefabHigh;
    rg::Ref<rg::GameObject> bloodGorePrefabAterial;
    rg::Ref<rg::GameObject> dirtParticleEffectPrefab;
    rg::Ref<rg::GameObject> bulletProofGlassParticleEffectPrefab;
    rg::Ref<rg::GameObject> flameDamageEffectPrefab;
    rg::Ref<rg::PathFollower> sm;

    // Set by the code.
    rg::Ref<WeaponSystem> activeGun;

    void SubscribeToWayPointChange(ChangingHandler handler);
    void ShowCheckpointUI();
    void ShowReloadingUI();
    /// Fades out and reloads the active scene 1.6 s later; ignored while `reloading`.
    void ReloadLevel();
    void PlayHeadshotUIFX();
    void PrepNextGunUI();
    void LoadNextGunSprite();
    void NextWeapon();
    void PreviousWeapon();
    void SetWeapon(WeaponSystem* weapon);
    void AwardNextGun();
    void AwardNextGunAndPrevious(int gunIndex, bool showUI);
    /// A free pooled object of the type, handed out active; nullptr for BulletShell or an empty pool.
    rg::GameObject* GetFreePoolObject(PoolObjectType type);
    void BuildPoolBullets(const rg::GameObject& bulletTemplate);
};

}  // namespace game
