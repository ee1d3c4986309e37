#pragma once
// Score and kill popups. Each kill pays through PayKillPoints, which the level manager calls for
// every EnemyKilled level event: first ShowHeadshotKillPoints (headshot) or ShowKillPoints, then
// IncreaseScore with 150 or 100.
//
// The score is class-wide (engine.shared<ScoreController>()), kept across scene loads but reset
// by every level start of the HUD's ScoreController, so a restart counts from 0 again.

#include <string>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Animator;
class AudioSource;
class ClipPlayer;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameManager;

/// On the HUD's score text: shows "Score: " + score on its own object's Text.
class ScoreController : public rg::Behaviour {
public:
    struct Shared {
        rg::Ref<rg::Text> scoreText;
        int score = 0;
    };
    static constexpr int killPoints = 100;
    static constexpr int headshotPoints = 150;

    /// score += points, then the read-out is refreshed (when there is one).
    static void IncreaseScore(rg::Engine& engine, int points);
    static int GetScore(rg::Engine& engine);
    /// "Score: " + score in plain decimal.
    static std::string ScoreLine(int score) { return "Score: " + std::to_string(score); }

    /// Takes its own Text, sets the score to 0 and shows it.
    void start() override;

    static void describe(rg::TypeBuilder<ScoreController>& t);
};

/// What a points popup plays: a clip of its own object's ClipPlayer (or, without one, a state
/// of its Animator) and its own AudioSource.
struct PopupFeedback {
    rg::Ref<rg::ClipPlayer> anim;
    rg::Ref<rg::Animator> animator;
    rg::Ref<rg::AudioSource> audio;
    std::string clip;

    /// Takes the pieces of `popup`'s object (replacing the earlier ones).
    void take_from(rg::GameObject& popup, const std::string& clipName);
    /// Plays the sound, then the animation; missing pieces are skipped.
    void play() const;
};

/// On the kill-points popup.
class KillPointController : public rg::Behaviour {
public:
    struct Shared {
        PopupFeedback popup;
    };
    /// The clip (or Animator state) the popup plays.
    std::string popupClip = "Popup";

    /// Plays the kill popup unless the level is ending (`reloading` of GameManager).
    static void ShowKillPoints(rg::Engine& engine);

    void start() override;
    static void describe(rg::TypeBuilder<KillPointController>& t);
};

/// On the headshot-points popup.
class HeadshotPointController : public rg::Behaviour {
public:
    struct Shared {
        PopupFeedback popup;
        rg::Ref<GameManager> mg;
    };
    std::string popupClip = "Popup";

    /// PlayHeadshotUIFX of the manager (when known), then the popup; shown while ending too.
    static void ShowHeadshotKillPoints(rg::Engine& engine);

    void start() override;
    static void describe(rg::TypeBuilder<HeadshotPointController>& t);
};

/// The points of one kill: ShowHeadshotKillPoints and 150 points when `headshot`, otherwise
/// ShowKillPoints and 100, then IncreaseScore with them.
void PayKillPoints(rg::Engine& engine, bool headshot);

/// A lives read-out ("x " + lives). Complete, though no flow of the game uses it.
class LifeManager : public rg::Behaviour {
public:
    rg::Ref<rg::AudioSource> lifeLost;
    rg::Ref<rg::ClipPlayer> lifeAnimation;
    rg::Ref<rg::Text> lifesText;
    /// Clip of `lifeAnimation` that TriggerAnimationSequence plays.
    std::string lifeClip = "LifeLost";

    void SetLife(int life);
    void TriggerAnimationSequence();
    void PlayLifeLostFX();

    static void describe(rg::TypeBuilder<LifeManager>& t);
};

}  // namespace game
