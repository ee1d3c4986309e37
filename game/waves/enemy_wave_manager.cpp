/*
 * Drives the waves of a level in one of two modes. In a story mission awake() picks the first wave
 * and starts StorySequence(), which places a template clone; the clone's EnemyWave counts the
 * kills and calls WaveOver(), which starts the next StorySequence(), until the list is used up and
 * CompleteMission() loads the next scene. In survival GenerateNextWave() starts an announcement
 * and a spawning routine side by side, and update() asks for another wave once spawning has
 * finished and the director's own count is back to 0.
 */
#include "game/waves/enemy_wave_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/object_names.hpp"
#include "game/core/pref_keys.hpp"
#include "game/core/score_controller.hpp"
#include "game/core/tags.hpp"
#include "game/core/weapon_carousel.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/message_names.hpp"

namespace game {

namespace {

constexpr float kBetweenWavesWait = 2.0f;
constexpr float kBeforeAnnouncementWait = 2.0f;
constexpr float kAfterAnnouncementWait = 1.2f;
constexpr float kFirePauseSeconds = 1.0f;
constexpr float kNoticeDelay = 1.5f;
constexpr float kNextSceneDelay = 5.5f;

/// round(1.4 n) + 2, in single precision like the original tables (3, 5, 6, 8, 9, ...).
int survival_wave_size(int wave) {
    // The tie rule of nearbyint plays no part, because 1.4 times a whole number never ends in .5.
    // Wave 10 gives 14 + 2 = 16.
    return static_cast<int>(std::nearbyint(static_cast<float>(wave) * 1.4f)) + 2;
}

}  // namespace

EnemyWaveManager* EnemyWaveManager::GetStaticGameWaveManager(rg::Engine& engine) {
    // Reads the engine's shared object, where BecomeStaticInstance() leaves the director that
    // registered last.
    return engine.shared<EnemyWaveManager>().instance_.get();
}

void EnemyWaveManager::SetWaveIndex(rg::Engine& engine, int waveIndex) {
    // This is a second copy of the index, apart from the instance's currentWaveIndex, so
    // StorySequence() has to call this after each increment.
    engine.shared<EnemyWaveManager>().waveIndex_ = waveIndex;
}

void EnemyWaveManager::BecomeStaticInstance() {
    engine().shared<EnemyWaveManager>().instance_ = this;
    // A repeated call makes this director the current one again without a second subscription,
    // which would count each kill twice.
    if (hearsKills_) return;
    hearsKills_ = true;
    engine().shared<LevelEvents>().subscribe<EnemyKilled>(*this,
                                                          [this](const EnemyKilled& kill) { OnEnemyKilled(kill); });
}

void EnemyWaveManager::OnEnemyKilled(const EnemyKilled& kill) {
    // A director that another one has replaced keeps its subscription, so it has to drop the kill
    // here.
    if (!kill.reportsToDirector || GetStaticGameWaveManager(engine()) != this) return;
    // With an active wave the wave counts the kill (or nobody, if it has no EnemyWave).
    if (engine().world().find_with_tag(tags::ActiveWave)) return;
    KilledEnemey();
}

// A manager on this same object wins over the registered one. The result can be null, and each
// caller here checks for that.
GameManager* EnemyWaveManager::game_manager() const {
    if (auto* gm = game_object().get<GameManager>()) return gm;
    return GameManager::GetStaticGameManager(engine());
}

void EnemyWaveManager::show(const rg::Ref<rg::GameObject>& object, bool visible) {
    if (object) object->set_active(visible);
}

// The returned number is a ticket for HideWaveText(), which hides the text only while no later
// announcement has raised the counter. Ticket 4 does nothing once announcement 5 is up.
int EnemyWaveManager::show_announcement() {
    show(waveTextObj, true);
    return ++announcementsShown;
}

void EnemyWaveManager::set_wave_text(const std::string& text) {
    // Announcements go to the log too, so a headless run shows the level's flow.
    if (!text.empty()) engine().log().info("Announcement: " + text);
    if (!waveTextObj) return;
    if (auto* label = waveTextObj->get_in_children<rg::Text>(true)) label->text = text;
}

// Has to run before awake() derives currentWaveIndex from startWave. Without a stored value
// startWave keeps its level setting. In a mission of 5 waves a stored 5 is accepted, while 0 or 6
// falls back to 1.
void EnemyWaveManager::read_checkpoint(int level) {
    const std::string key = pref_keys::checkpoint(level);
    rg::Prefs& prefs = engine().prefs();
    if (!prefs.has_key(key)) return;
    int stored = prefs.get_int(key, startWave);
    int count = static_cast<int>(enmeyWave.size());
    if (stored < 1 || stored > count) {
        engine().log().warning("Stored checkpoint " + std::to_string(stored) + " (\"" + key +
                               "\") is outside this mission's waves 1 to " + std::to_string(count) +
                               "; starting at wave 1");
        startWave = 1;
        return;
    }
    startWave = stored;
}

void EnemyWaveManager::awake() {
    BecomeStaticInstance();
    GameManager* gm = game_manager();
    bool survival = gm && gm->GameMode == enumGameMode::survival;

    // Looked up before the modes part, because both begin with a fire pause that disables this
    // button.
    if (rg::GameObject* button = engine().world().find(object_names::FireButton)) fireBtn = button->get<rg::TouchButton>();

    if (survival) {
        civilianTargets.clear();
        for (rg::GameObject* vip : engine().world().find_all_with_tag(tags::VIP)) civilianTargets.emplace_back(vip);
        // Stays false until SpawnSurvivalWave() is through; otherwise update() could take a count
        // of 0 for a finished wave.
        spwanedEneimes = false;
        GenerateNextWave();
        return;
    }

    // A survival scene stores no checkpoint, so the stored value is checked against the wave list.
    if (gm) read_checkpoint(gm->level);
    useWaypoints = gm ? gm->playerMoves : false;

    if (!nextWeapon || !nextWeaponSlider)
        engine().log().error("'Next Weapon' Slider not set and/or parent slider game object");
    show(nextWeapon, false);
    if (nextWeaponSlider) nextWeaponSlider->set_value(0.0f);
    waveIncrement = 0.0f;
    waveProgress = 0.0f;
    showGunProgress = false;

    for (auto& wave : enmeyWave) show(wave, false);
    // Turns the 1-based number into a list index: a checkpoint of 3 gives 2.
    currentWaveIndex = startWave - 1;

    // The story is shown only when the mission begins at wave 1, not when it resumes at a later
    // checkpoint.
    if (startWave == 1 && storyText) {
        storyText->set_active(true);
        for (std::size_t i = 0; i < storyText->child_count(); ++i) storyText->child(i).set_active(true);
    }

    // Moves the start of the ride to the waypoint of the wave being entered, so a resumed mission
    // does not travel the whole path again. A follower that already reports a current waypoint is
    // restarted from there as well.
    if (useWaypoints && !started && wps && currentWaveIndex >= 0 &&
        currentWaveIndex < static_cast<int>(enmeyWave.size()) && enmeyWave[currentWaveIndex]) {
        if (auto* wave = enmeyWave[currentWaveIndex]->get<EnemyWave>()) {
            wps->start_waypoint = wave->startWaypoint;
            if (wps->current_waypoint() >= 0) wps->start_from(wave->startWaypoint);
        }
    }
    started = true;
    show(waveTextObj, false);
    show(progressText, false);
    if (progressSlider) progressSlider->set_value(0.0f);

    // Comes last because the sequence reads the index and the next-weapon values set above.
    start_routine(routine::StorySequence, StorySequence());
}

void EnemyWaveManager::start_fire_pause() {
    if (pauseFire) return;  // never nests: the button comes back 1 s after the first start
    start_routine(routine::PauseFire, PauseFire());
}

rg::Routine EnemyWaveManager::PauseFire() {
    if (pauseFire) co_return;
    pauseFire = true;
    if (fireBtn) fireBtn->set_enabled(false);
    co_await wait(kFirePauseSeconds);
    if (fireBtn) fireBtn->set_enabled(true);
    pauseFire = false;
}

rg::Routine EnemyWaveManager::HideWaveText(float seconds, int announcement) {
    co_await wait(seconds);
    // A wave killed quickly brings the next announcement before this one's time is up; that
    // one (or "Mission Complete") has its own time and is not cut short.
    if (announcement == announcementsShown) show(waveTextObj, false);
}

void EnemyWaveManager::place_wave() {
    // An index outside the list or an empty slot places nothing and leaves currentWave alone.
    // WaveOver() has cleared it by then, so StorySequence() does not mistake the previous wave for
    // a new one.
    if (currentWaveIndex < 0 || currentWaveIndex >= static_cast<int>(enmeyWave.size())) return;
    const rg::Ref<rg::GameObject>& source = enmeyWave[currentWaveIndex];
    if (!source) return;
    // The clone is made inactive (as its template is), placed at the origin, then woken under
    // "ActiveWave" keeping its world placement.
    rg::GameObject& clone = rg::instantiate(*source, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (activeWave) clone.transform().set_parent(&activeWave->transform(), true);
    clone.set_active(true);
    currentWave = &clone;
}

rg::Routine EnemyWaveManager::StorySequence() {
    const int count = static_cast<int>(enmeyWave.size());
    start_fire_pause();
    set_wave_text("");
    show(nextWeapon, false);

    // The 2 s gap separates waves, so the first run of the sequence skips it.
    if (!firstWave) co_await wait(kBetweenWavesWait);
    firstWave = false;

    // Reached through the WaveOver() of the last wave: with 5 waves the index is now 5. No wave is
    // placed on this path, so the chain of sequences stops here.
    if (currentWaveIndex >= count) {
        const int build_index = [&] {
            auto* scenes = engine().system<rg::SceneManager>();
            return scenes ? scenes->active_index() : 0;
        }();
        const int score = engine().shared<ScoreController>().score;
        // Stored right away, not after the 1.5 + 5.5 = 7 s that CompleteMission() waits before it
        // loads the next scene.
        engine().prefs().set_int(pref_keys::CompletedLevel(build_index), score);
        engine().log().info("Mission complete: CompletedLevel_" + std::to_string(build_index) + " = " +
                            std::to_string(score));
        start_routine(routine::CompleteMission, CompleteMission());
        ++currentWaveIndex;
        SetWaveIndex(engine(), currentWaveIndex);
        co_return;
    }

    if (weaponController) {
        if (auto* carousel = weaponController->get_in_children<WeaponCarousel>(true)) carousel->ReloadGun();
    }
    // Shows the text object while its label is still empty; the words follow after the wait below.
    // The ticket is kept for the HideWaveText() call at the end.
    const int announcement = show_announcement();

    // Without a delay the wave is placed ahead of its announcement, so its enemies are there
    // during the waits below. With a positive delay it is placed after the announcement, and the
    // next block finds no wave to read weapon progress from.
    if (levelWaveDelay <= 0.0f) place_wave();

    if (levelWaveDelay <= 0.0f && currentWave) {
        if (auto* wave = currentWave->get<EnemyWave>()) {
            waveIncrement = wave->nextGunProgress;
            waveProgress = wave->nextGunProgress;
            // The wave at index 0 shows no progress, whatever its settings say.
            showGunProgress = currentWaveIndex != 0 && !wave->unlockNextGun;
        }
    }

    // Index 0 goes ahead without these pauses. A mission resumed at wave 3 has index 2 and does
    // pause, unless firstWaveAppearInstantly is set.
    const bool waits = !firstWaveAppearInstantly && currentWaveIndex > 0;
    if (waits) co_await wait(kBeforeAnnouncementWait);

    if (waveFX) waveFX->play();
    // With 5 waves, index 0 reads "Wave 1 of 5" and index 4 reads "Final Wave". A mission with a
    // single wave shows "Final Wave" at once.
    set_wave_text(currentWaveIndex + 1 < count
                      ? "Wave " + std::to_string(currentWaveIndex + 1) + " of " + std::to_string(count)
                      : std::string("Final Wave"));

    if (showGunProgress) start_routine(routine::ShowNextWeaponProgress, ShowNextWeaponProgress());

    if (levelWaveDelay > 0.0f) {
        if (waits) co_await wait(levelWaveDelay);
        place_wave();
    }

    if (waits) co_await wait(kAfterAnnouncementWait);

    start_routine(routine::HideWaveText, HideWaveText(showTextTime, announcement));
    // Advanced last, because the placement and the text above need the index of the wave being
    // introduced. From here on it points at the next wave, which equals the 1-based number of the
    // running one: after index 0 it is 1, and WaveOver() publishes that.
    ++currentWaveIndex;
    SetWaveIndex(engine(), currentWaveIndex);
}

// The notice comes after 1.5 s and the next scene after 7 s. No HideWaveText() is started for it,
// and its step of the counter also voids a hide still pending from the last wave, so the text
// stays up until the scene changes.
rg::Routine EnemyWaveManager::CompleteMission() {
    co_await wait(kNoticeDelay);
    if (gameWinAudio) gameWinAudio->play();
    if (waveTextObj) {
        show_announcement();
        set_wave_text("Mission Complete");
    }
    engine().shared<GameManager>().reloading = true;
    co_await wait(kNextSceneDelay);
    if (GameManager* gm = game_manager()) gm->ShowReloadingUI();
    auto* scenes = engine().system<rg::SceneManager>();
    const int build_index = scenes ? scenes->active_index() : 0;
    // Without the key, the next visit starts from the level's own startWave. The number here is
    // the scene's build index, while EnemyWave stores under levelNumber and awake() reads under
    // the manager's level, so the three have to agree for one mission.
    engine().prefs().delete_key(pref_keys::checkpoint(build_index));
    if (scenes) scenes->load_async(build_index + 1);
}

rg::Routine EnemyWaveManager::ShowNextWeaponProgress() {
    // Taken before the bar moves, as it fixes the goal below. From 0 with a waveProgress of 0.33
    // the bar takes 17 steps of 0.02 and ends at 0.34; next time the goal is 0.33 - 0.34 = -0.01,
    // and the loop is skipped.
    const float start = nextWeaponSlider ? nextWeaponSlider->value() : 0.0f;
    co_await wait(0.3);
    show(nextWeapon, true);
    // The goal is waveProgress minus the starting value, as the bar has always filled: the bar
    // fills once from 0, and later waves show it without filling further.
    while (nextWeaponSlider && nextWeaponSlider->value() < waveProgress - start) {
        co_await wait(0.01);
        // The slider can disappear during the wait, so the reference is tested again before use.
        if (!nextWeaponSlider) break;
        nextWeaponSlider->set_value(nextWeaponSlider->value() + 0.02f);
    }
    co_await wait(1.5);
    show(nextWeapon, false);
}

void EnemyWaveManager::StopAtWaypoint(int waypoint) {
    if (!useWaypoints || !wps) return;
    wps->resume();
    // Drops the halt of the previous wave, which would otherwise still pause the ride at its old
    // waypoint. Other listeners on this follower go with it.
    wps->remove_all_listeners();
    // The callback holds its own reference to the follower instead of using this, so it does not
    // depend on the director still existing when a waypoint is reached.
    rg::Ref<rg::PathFollower> follower = wps;
    wps->add_listener([follower, waypoint](int reached) {
        // Only the exact waypoint halts the ride: with 4 requested, arriving at 3 passes without a
        // pause.
        if (reached != waypoint || !follower) return;
        follower->pause();
        follower->engine().log().info("Ride halted at waypoint " + std::to_string(waypoint));
    });
}

void EnemyWaveManager::PauseMovement() {
    if (useWaypoints && wps) wps->pause();
}

void EnemyWaveManager::ResumeMovement() {
    if (useWaypoints && wps) wps->resume();
}

// Meant to be called once for each wave, because every call starts another StorySequence().
// currentWave is cleared before that, so the new sequence begins without a wave.
void EnemyWaveManager::WaveOver() {
    if (currentWave) {
        currentWave->set_active(false);
        engine().world().destroy(*currentWave);
    }
    currentWave = nullptr;
    engine().shared<LevelEvents>().publish(WaveEnded{currentWaveIndex});
    start_routine(routine::StorySequence, StorySequence());
}

// This count belongs to survival; a story wave keeps its own in EnemyWave. Reaching 0 has no
// effect here, because more enemies may still be on their way, so update() decides when the wave
// is over.
void EnemyWaveManager::KilledEnemey() { --enemeySpawnCount; }

// --- survival ---

void EnemyWaveManager::GenerateNextWave() {
    // The announcement is started first because it shows storyWaveIndex + 1, and the spawner
    // raises that index as it begins. In the opposite order, a first wave with the index at 0
    // would be announced as wave 2.
    start_routine(routine::SurvivalAnnouncement, SurvivalAnnouncement());
    start_routine(routine::SpawnSurvivalWave, SpawnSurvivalWave());
}

rg::Routine EnemyWaveManager::SurvivalAnnouncement() {
    start_fire_pause();
    int announcement = announcementsShown;
    if (waveTextObj) {
        announcement = show_announcement();
        set_wave_text("Wave " + std::to_string(storyWaveIndex + 1));
    }
    if (waveFX) waveFX->play();
    co_await wait(levelWaveDelay - 0.5f);
    // The hide timer starts only after the wait above: with a levelWaveDelay of 2 and a
    // showTextTime of 3 the text stays for 1.5 + 3 = 4.5 s, unless a newer announcement takes
    // over.
    start_routine(routine::HideWaveText, HideWaveText(showTextTime, announcement));
}

int EnemyWaveManager::pick_spawn_point() {
    rg::Random& random = engine().random();
    const int points = static_cast<int>(SurvivalSpawnPoints.size());
    // The spawner has already raised the index, so this covers waves 1 to 3. With 10 points, a
    // draw of 8 or 9 is replaced by one from 0 to 6; point 7 can come only from the first draw.
    int index = random.range(0, points);
    // The first waves keep away from the last two points (the far ones in the survival level).
    if (storyWaveIndex <= 3 && index >= points - 2) index = random.range(0, points - 3);
    return index;
}

rg::GameObject* EnemyWaveManager::pick_survival_target() {
    // Two of the five possible values pick a civilian, about 40 % of the time. An empty list or a
    // civilian who no longer exists falls through to the main camera, and without a camera the
    // result is null.
    const bool civilian = engine().random().range(0, 5) < 2;
    if (civilian && !civilianTargets.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(civilianTargets.size()));
        if (rg::GameObject* target = civilianTargets[pick].get()) return target;
    }
    rg::Camera* camera = rg::Camera::main(engine());
    return camera ? &camera->game_object() : nullptr;
}

rg::Routine EnemyWaveManager::SpawnSurvivalWave() {
    spwanedEneimes = false;
    ++storyWaveIndex;
    const int size = survival_wave_size(storyWaveIndex);
    survivalZombies.clear();
    enemeySpawnCount = 0;

    for (int i = 0; i < size; ++i) {
        if (!enemyPrefabs.empty()) {
            const int pick = engine().random().range(0, static_cast<int>(enemyPrefabs.size()));
            const int point = pick_spawn_point();
            glm::vec3 position(0.0f);
            // An index outside the list or an empty slot leaves the enemy at the origin, which
            // covers a level without spawn points.
            if (point >= 0 && point < static_cast<int>(SurvivalSpawnPoints.size()) && SurvivalSpawnPoints[point])
                position = SurvivalSpawnPoints[point]->position();
            rg::GameObject* target = pick_survival_target();
            if (const rg::GameObject* prefab = enemyPrefabs[pick].get()) {
                rg::GameObject& enemy = rg::instantiate(*prefab, position, glm::quat(1, 0, 0, 0));
                if (auto* ai = enemy.get<ZombieAIv2>()) {
                    ai->customWaypoint = target ? &target->transform() : nullptr;
                    ai->attackWaypoint = ZombieAIv2::enumAttackWaypoints::custom;
                }
                // Rises with each spawn while kills lower it, so it can touch 0 in the middle of a
                // wave. update() ignores that until spwanedEneimes is set after the loop.
                ++enemeySpawnCount;
                co_await wait(levelWaveDelay);
                survivalZombies.emplace_back(&enemy);
                continue;
            }
        }
        // An empty prefab list or slot still uses up a turn and its wait but is not counted, so
        // the wave turns out smaller and can still end.
        co_await wait(levelWaveDelay);
    }
    spwanedEneimes = true;
}

void EnemyWaveManager::update() {
    GameManager* gm = game_manager();
    if (!gm || gm->GameMode != enumGameMode::survival) return;
    if (spwanedEneimes && enemeySpawnCount <= 0) {
        // Lowered at once so that a later frame cannot end the same wave again before the new
        // spawner has enemies to count.
        spwanedEneimes = false;
        engine().shared<LevelEvents>().publish(WaveEnded{storyWaveIndex});
        GenerateNextWave();
    }
}

// --- routines the level flow never starts; scene animation may start them by name ---

rg::Routine EnemyWaveManager::MoveProgressSlider() {
    if (progressFX) progressFX->play();
    if (!progressSlider) co_return;
    const float start = progressSlider->value();
    // The goal is passed, not met exactly: from 0 the steps of 5 go on at 30, which is below 33.3,
    // and stop at 35.
    while (progressSlider && progressSlider->value() < start + 33.3f) {
        progressSlider->set_value(progressSlider->value() + 5.0f);
        co_await wait(0.01);
    }
}

rg::Routine EnemyWaveManager::ActivateNewGun() {
    if (progressFX) progressFX->play();
    show(progressText, true);
    co_await wait(0.5);
    if (progressSlider) progressSlider->set_value(0.0f);
    waveIncrement = 0.0f;
    waveProgress = 0.0f;
    if (upgradeFX) upgradeFX->play();
    co_await wait(0.25);
    if (fillAnimation) fillAnimation->set_enabled(true);
    double upgrade_length = 0.0;
    if (upgradeFX && upgradeFX->clip.clip) upgrade_length = upgradeFX->clip.clip->length();
    // Hides the text just before the sound ends: a 2 s clip waits 1.95 s. Without a clip the
    // length is 0, and max turns -0.05 into no wait.
    co_await wait(std::max(0.0, upgrade_length - 0.05));
    show(progressText, false);
    if (equipFX) equipFX->play();
    if (progressSlider) progressSlider->set_value(0.0f);
}

rg::Routine EnemyWaveManager::DisableUpgradeText(float seconds) {
    co_await wait(seconds);
    show(progressText, false);
}

void EnemyWaveManager::describe(rg::TypeBuilder<EnemyWaveManager>& t) {
    t.field("enmeyWave", &EnemyWaveManager::enmeyWave).doc("wave templates in play order");
    t.field("activeWave", &EnemyWaveManager::activeWave);
    // The minimum is 1 because awake() subtracts 1; a 0 would become index -1, for which
    // place_wave() places nothing.
    t.field("startWave", &EnemyWaveManager::startWave).min(1);
    t.field("firstWaveAppearInstantly", &EnemyWaveManager::firstWaveAppearInstantly);
    t.field("levelWaveDelay", &EnemyWaveManager::levelWaveDelay).units("seconds");
    t.field("waveTextObj", &EnemyWaveManager::waveTextObj);
    t.field("waveFX", &EnemyWaveManager::waveFX);
    t.field("progressText", &EnemyWaveManager::progressText);
    // MoveProgressSlider() works on this scale with its steps of 5, whereas
    // ShowNextWeaponProgress() adds 0.02 on the 0 to 1 scale of nextWeaponSlider.
    t.field("progressSlider", &EnemyWaveManager::progressSlider).doc("range 0 to 100");
    t.field("nextWeapon", &EnemyWaveManager::nextWeapon);
    t.field("nextWeaponSlider", &EnemyWaveManager::nextWeaponSlider).doc("range 0 to 1");
    t.field("weaponController", &EnemyWaveManager::weaponController);
    t.field("storyText", &EnemyWaveManager::storyText);
    t.field("wps", &EnemyWaveManager::wps);
    t.field("gameWinAudio", &EnemyWaveManager::gameWinAudio);
    t.field("enemyPrefabs", &EnemyWaveManager::enemyPrefabs);
    t.field("SurvivalSpawnPoints", &EnemyWaveManager::SurvivalSpawnPoints);
    t.field("progressFX", &EnemyWaveManager::progressFX);
    t.field("equipFX", &EnemyWaveManager::equipFX);
    t.field("upgradeFX", &EnemyWaveManager::upgradeFX);
    t.field("fillAnimation", &EnemyWaveManager::fillAnimation);
    t.method("StopAtWaypoint", &EnemyWaveManager::StopAtWaypoint);
    t.method("PauseMovement", &EnemyWaveManager::PauseMovement);
    t.method("ResumeMovement", &EnemyWaveManager::ResumeMovement);
    t.method("WaveOver", &EnemyWaveManager::WaveOver);
    t.method("KilledEnemey", &EnemyWaveManager::KilledEnemey);
    t.method("GenerateNextWave", &EnemyWaveManager::GenerateNextWave);
    t.method("AtWaypoint", &EnemyWaveManager::AtWaypoint);
    t.routine("MoveProgressSlider", &EnemyWaveManager::MoveProgressSlider);
    t.routine("ActivateNewGun", &EnemyWaveManager::ActivateNewGun);
    t.routine("DisableUpgradeText", &EnemyWaveManager::DisableUpgradeText);
}

}  // namespace game
