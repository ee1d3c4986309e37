/*
 * Animates or initialises interface objects through the component found on the same object or a
 * reference set in the scene. The moving ones advance by the frame's delta time in `update`; the
 * two fade classes act once, in `start` or `awake`.
 */
#include "game/ui/interface_motions.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {

void LoadingCircle::update() {
    if (rg::RectTransform* rect = game_object().get<rg::RectTransform>())
        rect->rotation += rotateSpeed * engine().time().delta_time();
}

void TurnTable::update() {
    rg::Transform& t = transform();
    // `angleAxis` takes radians: 30 degrees per second over a frame of 1/60 s is 0.5 degrees,
    // about 0.0087.
    const float radians = glm::radians(degreesPerSecond * engine().time().delta_time());
    // The new turn multiplies from the left to act in the parent's space; on the right it would
    // follow the object's own tilted axis.
    t.set_local_rotation(glm::angleAxis(radians, glm::vec3(0.0f, 1.0f, 0.0f)) * t.local_rotation());
}

void TurnTable::describe(rg::TypeBuilder<TurnTable>& t) {
    t.field("degreesPerSecond", &TurnTable::degreesPerSecond).units("degrees per second");
}

void BlinkingText::update() {
    timer += engine().time().delta_time();
    rg::Text* text = game_object().get<rg::Text>();
    // Tested first because 1.0 also passes the test for 0.5. Below 0.5 neither branch runs and the
    // text keeps its last state.
    if (timer >= 1.0f) {
        if (text) text->set_enabled(false);
        timer = 0.0f;
    } else if (timer >= 0.5f) {
        if (text) text->set_enabled(true);
    }
}

void BlinkingText::describe(rg::TypeBuilder<BlinkingText>& t) { t.field("timer", &BlinkingText::timer).units("seconds"); }

void PanelFadeIn::start() {
    if (rg::CanvasGroup* group = game_object().get<rg::CanvasGroup>()) group->alpha = 0.0f;
}

void PanelFadeIn::describe(rg::TypeBuilder<PanelFadeIn>& t) { t.field("fadeTime", &PanelFadeIn::fadeTime).units("seconds"); }

void FadeReset::awake() {
    if (rg::Image* image = fadeImage.get()) image->color.a = 0.0f;
}

void FadeReset::describe(rg::TypeBuilder<FadeReset>& t) { t.field("fadeImage", &FadeReset::fadeImage); }

}  // namespace game
