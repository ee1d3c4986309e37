/*
 * Keeps the running score and plays the feedback for a kill. The score text and the two popups put
 * references to their parts into class-wide shared objects when they start, and the static calls
 * work on those, so a caller needs only the engine. Before such a start the references are empty
 * and the display is skipped. LifeManager stands apart and uses only its own fields.
 */
#include "game/core/score_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"

namespace game {

// --- score ---

void ScoreController::IncreaseScore(rg::Engine& engine, int points) {
    auto& shared = engine.shared<ScoreController>();
    shared.score += points;
    // The total grows even without a read-out. A score of 250 plus 150 shows as "Score: 400".
    if (shared.scoreText) shared.scoreText->text = ScoreLine(shared.score);
}

int ScoreController::GetScore(rg::Engine& engine) { return engine.shared<ScoreController>().score; }

void ScoreController::start() {
    auto& shared = engine().shared<ScoreController>();
    // An object without a Text leaves this reference empty; the score is reset all the same.
    shared.scoreText = game_object().get<rg::Text>();
    shared.score = 0;
    if (shared.scoreText) shared.scoreText->text = ScoreLine(0);
}

void ScoreController::describe(rg::TypeBuilder<ScoreController>& t) { (void)t; }

// --- popups ---

void PopupFeedback::take_from(rg::GameObject& popup, const std::string& clipName) {
    // All three are overwritten, found or not, so no piece of an earlier popup stays behind in the
    // shared object.
    anim = popup.get<rg::ClipPlayer>();
    animator = popup.get<rg::Animator>();
    audio = popup.get<rg::AudioSource>();
    clip = clipName;
}

void PopupFeedback::play() const {
    if (rg::AudioSource* source = audio.get(); source && source->is_active_and_enabled()) source->play();
    // The else belongs to the whole condition, so a ClipPlayer that is present but disabled also
    // hands over to the Animator.
    if (rg::ClipPlayer* player = anim.get(); player && player->is_active_and_enabled()) player->play(clip);
    else if (rg::Animator* states = animator.get(); states && states->is_active_and_enabled()) states->play(clip);
}

void KillPointController::ShowKillPoints(rg::Engine& engine) {
    // Only the popup is held back here; PayKillPoints still adds the 100 points afterwards.
    if (engine.shared<GameManager>().reloading) return;
    engine.shared<KillPointController>().popup.play();
}

void KillPointController::start() { engine().shared<KillPointController>().popup.take_from(game_object(), popupClip); }

void KillPointController::describe(rg::TypeBuilder<KillPointController>& t) {
    t.field("popupClip", &KillPointController::popupClip).doc("clip (or Animator state) the popup plays");
}

void HeadshotPointController::ShowHeadshotKillPoints(rg::Engine& engine) {
    auto& shared = engine.shared<HeadshotPointController>();
    if (shared.mg) shared.mg->PlayHeadshotUIFX();
    shared.popup.play();
}

void HeadshotPointController::start() {
    auto& shared = engine().shared<HeadshotPointController>();
    shared.popup.take_from(game_object(), popupClip);
    // Cleared before the search, so that a level without a tagged manager does not keep the
    // reference from an earlier one.
    shared.mg = nullptr;
    if (rg::GameObject* manager = engine().world().find_with_tag(tags::GameManager)) shared.mg = manager->get<GameManager>();
}

void HeadshotPointController::describe(rg::TypeBuilder<HeadshotPointController>& t) {
    t.field("popupClip", &HeadshotPointController::popupClip).doc("clip (or Animator state) the popup plays");
}

void PayKillPoints(rg::Engine& engine, bool headshot) {
    // Exactly one branch pays, so a headshot earns 150 in place of 100, not on top of it. Two
    // plain kills and one headshot give 350.
    if (headshot) {
        HeadshotPointController::ShowHeadshotKillPoints(engine);
        ScoreController::IncreaseScore(engine, ScoreController::headshotPoints);
    } else {
        KillPointController::ShowKillPoints(engine);
        ScoreController::IncreaseScore(engine, ScoreController::killPoints);
    }
}

// --- lives ---

void LifeManager::SetLife(int life) {
    // The number is shown as given, with no lower limit: 3 reads "x 3" and 0 reads "x 0".
    if (lifesText) lifesText->text = "x " + std::to_string(life);
}

void LifeManager::TriggerAnimationSequence() {
    if (lifeAnimation && lifeAnimation->is_active_and_enabled()) lifeAnimation->play(lifeClip);
}

void LifeManager::PlayLifeLostFX() {
    if (lifeLost && lifeLost->is_active_and_enabled()) lifeLost->play();
}

void LifeManager::describe(rg::TypeBuilder<LifeManager>& t) {
    t.field("lifeLost", &LifeManager::lifeLost);
    t.field("lifeAnimation", &LifeManager::lifeAnimation);
    t.field("lifesText", &LifeManager::lifesText);
    t.field("lifeClip", &LifeManager::lifeClip);
    t.method("SetLife", &LifeManager::SetLife);
    t.method("TriggerAnimationSequence", &LifeManager::TriggerAnimationSequence);
    t.method("PlayLifeLostFX", &LifeManager::PlayLifeLostFX);
}

}  // namespace game
