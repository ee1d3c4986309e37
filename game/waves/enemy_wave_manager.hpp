#pragma once
// EnemyWaveManager: the wave director, on the same object as GameManager ("#GameManager", tag
// "GameManager"), one per level scene.
//
// Missions: plays the hand-made wave templates of `enmeyWave` one at a time. Each wave is
// announced ("Wave 2 of 7", "Final Wave"), cloned under `activeWave`, halts the player's ride at
// its waypoint and ends when its last enemy dies (EnemyWave calls WaveOver). After the last wave
// the score becomes "CompletedLevel_" + build index, "Mission Complete" shows 3.5 s after the
// last kill, and 5.5 s later the checkpoint is deleted and the next build index loads.
//
// Survival: generates wave n with round(1.4 n) + 2 enemies, one every `levelWaveDelay` seconds,
// each sent at a random civilian (2 in 5) or at the player, and starts the next wave once every
// enemy of the current one has spawned and died.
//
// The creation steps run in awake and look objects up by name and tag ("Fire-Button", "VIP"),
// so a scene lists "#GameManager" after the objects it looks up.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"
#include "game/core/wave_progress.hpp"

namespace rg {
class AudioSource;
class Animator;
class PathFollower;
class Slider;
class TouchButton;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameManager;
struct EnemyKilled;

class EnemyWaveManager : public rg::Behaviour {
public:
    /// Class-wide values, engine.shared<EnemyWaveManager>(): the single instance and
    /// `waveIndex`, declared in core (wave_progress.hpp) so lower folders can read them.
    using Shared = WaveProgress;
    static EnemyWaveManager* GetStaticGameWaveManager(rg::Engine& engine);
    /// Sets the class-wide `waveIndex` (the story sequence does it as each wave starts); for
    /// tests and tools that start a level part-way.
    static void SetWaveIndex(rg::Engine& engine, int waveIndex);
    /// Becomes the single instance and starts counting the kills reported to the director
    /// (EnemyKilled level events while no wave is active), once however often it is called.
    /// The creation step does this first.
    void BecomeStaticInstance();

    // --- set in the level editor ---
    /// The mission's wave templates in play order (inactive scene objects with an EnemyWave).
    std::vector<rg::Ref<rg::GameObject>> enmeyWave;
    /// Parent of the current wave's clone (tag "ActiveWave").
    rg::Ref<rg::GameObject> activeWave;
    /// 1-based first wave; replaced by a stored checkpoint.
    int startWave = 1;
    /// When true, no wave after the first waits around its announcement.
    bool firstWaveAppearInstantly = false;
    /// Seconds. Story: announcement to appearance (<= 0: placed before the announcement).
    /// Survival: interval between two spawned enemies.
    float levelWaveDelay = 0.0f;
    /// The announcement; a text label sits beneath it.
    rg::Ref<rg::GameObject> waveTextObj;
    rg::Ref<rg::AudioSource> waveFX;
    rg::Ref<rg::GameObject> progressText;
    /// Range 0 to 100 (the unused progress routines raise it by 5 up to 33.3 above its start).
    rg::Ref<rg::Slider> progressSlider;
    /// Next-weapon progress display, parent of `nextWeaponSlider`.
    rg::Ref<rg::GameObject> nextWeapon;
    /// Range 0 to 1: values are fractions of a full bar.
    rg::Ref<rg::Slider> nextWeaponSlider;
    /// Object of the weapon carousel (a WeaponCarousel on it or beneath it), optional.
    rg::Ref<rg::GameObject> weaponController;
    /// Opening radio message, shown when the mission starts from wave 1; optional.
    rg::Ref<rg::GameObject> storyText;
    /// The player's path follower.
    rg::Ref<rg::PathFollower> wps;
    rg::Ref<rg::AudioSource> gameWinAudio;
    /// Survival: enemy templates.
    std::vector<rg::Ref<rg::GameObject>> enemyPrefabs;
    /// Survival: spawn points (their world positions are used).
    std::vector<rg::Ref<rg::Transform>> SurvivalSpawnPoints;
    /// Sounds and fill animation of the routines scene animation may start by name.
    rg::Ref<rg::AudioSource> progressFX;
    rg::Ref<rg::AudioSource> equipFX;
    rg::Ref<rg::AudioSource> upgradeFX;
    rg::Ref<rg::Animator> fillAnimation;

    // --- set by the code ---
    rg::Ref<rg::TouchButton> fireBtn;
    rg::Ref<rg::GameObject> currentWave;
    int currentWaveIndex = 0;
    bool firstWave = true;
    float showTextTime = 3.0f;
    bool useWaypoints = false;
    bool started = false;
    bool pauseFire = false;
    float waveIncrement = 0.3f;
    float waveProgress = 0.0f;
    bool showGunProgress = false;
    int storyWaveIndex = 0;
    std::vector<rg::Ref<rg::GameObject>> survivalZombies;
    std::vector<rg::Ref<rg::GameObject>> civilianTargets;
    int enemeySpawnCount = 0;
    bool spwanedEneimes = false;

    float WaveIncrement() const { return waveIncrement; }
    void WaveIncrement(float v) { waveIncrement = v; }
    bool ShowGunProgress() const { return showGunProgress; }
    void ShowGunProgress(bool v) { showGunProgress = v; }

    /// Only with `useWaypoints`: the follower rides on and halts at `waypoint`.
    void StopAtWaypoint(int waypoint);
    void PauseMovement();
    void ResumeMovement();
    /// The current wave's last enemy died: removes it, publishes WaveEnded and runs the story
    /// sequence for the next.
    void WaveOver();
    /// An enemy died while no "ActiveWave" object exists (survival): counts against the wave
    /// being spawned. Called for each EnemyKilled that reports to the director.
    void KilledEnemey();
    /// Survival: announces and spawns the next wave.
    void GenerateNextWave();
    void AtWaypoint() {}

    void awake() override;
    void update() override;

    // Timed routines (also startable by name).
    rg::Routine StorySequence();
    rg::Routine CompleteMission();
    rg::Routine PauseFire();
    /// The announcement hider: `seconds` later hides `waveTextObj`, unless a newer announcement
    /// has been shown since `announcement` (the number show_announcement gave it).
    rg::Routine HideWaveText(float seconds, int announcement);
    rg::Routine ShowNextWeaponProgress();
    rg::Routine SurvivalAnnouncement();
    rg::Routine SpawnSurvivalWave();
    rg::Routine MoveProgressSlider();
    rg::Routine ActivateNewGun();
    rg::Routine DisableUpgradeText(float seconds);

    static void describe(rg::TypeBuilder<EnemyWaveManager>& t);

private:
    GameManager* game_manager() const;
    /// The kill route's director end: KilledEnemey for a kill that reports to the director,
    /// made while this is the single instance and no object tagged "ActiveWave" exists.
    void OnEnemyKilled(const EnemyKilled& kill);
    /// Reads "checkpoint" + level into `startWave`; a value outside the wave list is refused
    /// with one warning (an older or damaged preference file) and the mission starts at wave 1.
    void read_checkpoint(int level);
    void place_wave();
    void set_wave_text(const std::string& text);
    void show(const rg::Ref<rg::GameObject>& object, bool visible);
    /// Shows `waveTextObj` for a new announcement; returns that announcement's number.
    int show_announcement();
    void start_fire_pause();
    /// A survival target: a random civilian (2 in 5) or the main camera's object.
    rg::GameObject* pick_survival_target();
    int pick_spawn_point();

    /// Announcements shown so far in this scene (story waves, survival waves, "Mission
    /// Complete"); each hider keeps the number of its own.
    int announcementsShown = 0;
    /// Subscribed to EnemyKilled (see BecomeStaticInstance).
    bool hearsKills_ = false;
};

}  // namespace game
