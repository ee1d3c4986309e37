#pragma once
// GameManager: the level manager, one per level scene on "#GameManager" (tag "GameManager").
// It ties the level together: the waypoint-change event, the checkpoint notice, the first-run
// help, the ammunition read-out, the restart with its fade, the weapon awards, the kill points,
// and the object pools for bullets, impacts and blood. Enemies and weapons take shared effects
// from it.
//
// It is the face the rest of the level sees: its fields and operations keep their names, and
// the work behind them lives in parts it owns: LevelPools (the pools), HudBinding (the HUD
// pieces, read-outs and icons) and WeaponAwards (awards through the carousel). The HUD and the
// carousel are found through the contracts LevelHud and WeaponCarousel, the active weapon
// through AmmoSource, all declared in core.
//
// Level events (level_event_types.hpp) it publishes: WaypointReached, LevelReloadStarting,
// WeaponAwarded. It subscribes to EnemyKilled to pay the kill points.
//
// Timing: the single instance, the pools, the kill points and the help routine are set up in
// `awake` (before any `start` of the scene); the HUD, the carousel and the "MobileOnly" objects
// are looked up in `start` (the level start), when every root of the scene is in the world.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "game/core/contract_ref.hpp"
#include "game/core/hud_binding.hpp"
#include "game/core/level_hud.hpp"
#include "game/core/level_pools.hpp"
#include "game/core/object_names.hpp"
#include "game/core/weapon_awards.hpp"
#include "game/core/weapon_carousel.hpp"

namespace rg {
class AudioSource;
class Image;
class OffscreenIndicator;
class PathFollower;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class AmmoSource;

enum class enumGameMode { story = 0, survival = 1 };

inline constexpr std::pair<std::string_view, enumGameMode> game_mode_entries[] = {
    {"story", enumGameMode::story},
    {"survival", enumGameMode::survival},
};
/// For content files: "story" or "survival" (or 0 / 1).
inline const auto& enum_entries(enumGameMode) { return game_mode_entries; }

enum class PoolObjectType { BloodFX = 0, BloodFXHigh = 1, Bullet = 2, BulletShell = 3, BulletFX = 4, BulletGlassFX = 5 };

/// Waypoint-change event: (sender, always empty; index of the waypoint reached).
using ChangingHandler = std::function<void(rg::GameObject* sender, int i)>;

class GameManager : public rg::Behaviour {
public:
    /// Class-wide values: engine.shared<GameManager>().
    struct Shared {
        rg::Ref<GameManager> instance;
        /// True while the level is ending (restart under way, or the next level about to load).
        bool reloading = false;
        rg::Ref<rg::OffscreenIndicator> offscreenIndicatorManager;
        int objectPoolBloodSize = 10;
        int objectPoolBulletSize = 20;
    };

    /// Seconds from a restart request to the scene reload (the fade plays meanwhile).
    static constexpr double reloadDelay = 1.6;
    /// The help overlay appears this long after the first level start ever.
    static constexpr double helpDelay = 0.1;
    /// Checkpoint notice: appears after `checkpointDelay`, stays `checkpointShowTime`.
    static constexpr double checkpointDelay = 0.5;
    static constexpr double checkpointShowTime = 2.0;
    /// Return timers of pooled objects, seconds.
    static constexpr float bloodLifeSpan = 5.0f;
    static constexpr float bulletLifeSpan = 3.0f;
    /// Name of the object holding the gun name on the weapon-unlocked notice.
    static constexpr std::string_view gunNameLabelName = object_names::GunNameText;

    /// The single instance, or nullptr when the scene has none.
    static GameManager* GetStaticGameManager(rg::Engine& engine);
    /// Loads the scene named "Game Win", replacing the current one.
    static void LoadWin(rg::Engine& engine);
    /// LoadWin for interface and animation bindings ("LoadWin" by name).
    void LoadWinBinding() { LoadWin(engine()); }

    // --- set in the level editor ---
    int level = 0;
    enumGameMode GameMode = enumGameMode::story;
    rg::Ref<rg::GameObject> helpScreen;  ///< optional
    rg::Ref<rg::GameObject> checkpointGO;
    rg::Ref<rg::AudioSource> checkpointFX;
    rg::AudioClipRef impactFX;
    rg::AudioClipRef emptyClipFX;
    rg::Ref<rg::Image> NextGunSprite;  ///< optional
    rg::Ref<rg::GameObject> loadingUI;  ///< optional
    rg::Ref<rg::GameObject> bloodGorePrefabHigh;
    rg::Ref<rg::GameObject> bloodGorePrefabAterial;
    rg::Ref<rg::GameObject> dirtParticleEffectPrefab;
    rg::Ref<rg::GameObject> bulletProofGlassParticleEffectPrefab;
    rg::Ref<rg::GameObject> flameDamageEffectPrefab;
    /// The weapon-unlocked notice (a GunUnlocked behaviour); its object is shown on an award.
    rg::Ref<rg::Component> gunUnlocked;
    rg::Ref<rg::Image> GunUnlockedSprite;
    /// Shader variant set to warm up at the level start. The renderer has no warm-up step yet,
    /// so this is kept as an optional reference and nothing is done with it.
    rg::Ref<rg::GameObject> svc;
    rg::Ref<rg::Text> ammoStatusText;
    rg::Ref<rg::PathFollower> sm;  ///< optional
    bool playerMoves = true;
    bool AttacksPlayerMission = false;

    // --- set by the code ---
    /// The weapon whose rounds the read-out shows (a WeaponSystem, seen through AmmoSource).
    rg::Ref<AmmoSource> activeGun;
    rg::Ref<rg::GameObject> GUI;
    /// The HUD behaviour on "#GUI" (GUIManager), through the LevelHud contract; empty without one.
    ContractRef<LevelHud> GUIManager;
    /// The weapon carousel on or beneath "Player", through WeaponCarousel; see carousel().
    ContractRef<WeaponCarousel> weaponSelector;
    rg::Ref<rg::GameObject> GunUIElements;
    rg::Ref<rg::GameObject> scoreUI;
    int lastPoint = -1;
    std::vector<ChangingHandler> changeEventHandler;

    // --- object pools ---
    rg::Ref<rg::GameObject> poolHolder;
    std::vector<rg::Ref<rg::GameObject>> objectPool_BloodNormal;
    std::vector<rg::Ref<rg::GameObject>> objectPool_BloodHeavy;
    std::vector<rg::Ref<rg::GameObject>> objectPool_Bullets;
    std::vector<rg::Ref<rg::GameObject>> objectPool_BulletFX;
    std::vector<rg::Ref<rg::GameObject>> objectPool_BulletGlassFX;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    /// Appends a handler to `changeEventHandler`; it hears every WaypointReached level event
    /// from now on, in subscription order with the event's other subscribers, for as long as
    /// this manager (the scene) lives.
    void SubscribeToWayPointChange(ChangingHandler handler);
    /// After 0.5 s shows `checkpointGO` and plays `checkpointFX`; hides it 2 s later.
    void ShowCheckpointUI();
    /// Shows `loadingUI` if set; the level is ending from now on.
    void ShowReloadingUI();
    /// Hides the HUD pieces, plays the fade, publishes LevelReloadStarting and reloads the
    /// active scene 1.6 s later; ignored while `reloading` (a second request, or after the
    /// mission is complete).
    void ReloadLevel();
    /// No effect: the headshot popup plays its own feedback.
    void PlayHeadshotUIFX();
    void PrepNextGunUI();
    /// `NextGunSprite` shows the carousel's next icon, enabled only when there is one.
    void LoadNextGunSprite();
    void NextWeapon();
    void PreviousWeapon();
    void SetWeapon(AmmoSource* weapon);
    void AwardNextGun();
    void AwardNextGunAndPrevious(int gunIndex, bool showUI);
    /// A free pooled object of the type, handed out active at the place it was parked;
    /// nullptr for BulletShell, an unknown type or an empty pool. An exhausted pool logs
    /// "Object pool [<first object's name>] size is not big enough !!!" and recycles its first.
    rg::GameObject* GetFreePoolObject(PoolObjectType type);
    /// Destroys the three bullet pools (bullets in flight too) and refills them with clones of
    /// `bulletTemplate`, the dirt impact and the glass impact. Every clone is created here
    /// (awake and on_enable run now, so a bullet's damage is scaled for the current wave) and
    /// then switched off and parked; its `start` runs at its first hand-out.
    void BuildPoolBullets(const rg::GameObject& bulletTemplate);

    /// The weapon carousel found at the level start, or nullptr.
    WeaponCarousel* carousel() const;
    /// The pool of a type, or nullptr for BulletShell and unknown values.
    std::vector<rg::Ref<rg::GameObject>>* pool_of(PoolObjectType type);

    rg::Routine HelpRoutine();
    rg::Routine CheckpointRoutine();
    rg::Routine ReloadRoutine();

    static void describe(rg::TypeBuilder<GameManager>& t);

private:
    LevelPools pools_{*this};
    HudBinding hud_{*this};
    WeaponAwards awards_{*this};
};

}  // namespace game
