/*
 * Drives the scope camera: it follows the target, turns input into zoom steps and switches night
 * vision. A step passes from step_zoom to zoomInOut, then to set_fov directly or through the
 * lerpZoom routine, which spreads it over several frames. zoomX selects the field of view, and the
 * class-wide values of RangeFinder, KawaseBlur and MouseLookOrbit are changed along with it.
 */
#include "game/view/sniper_scope.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "game/view/kawase_blur.hpp"
#include "game/view/mouse_look_orbit.hpp"
#include "game/view/night_vision.hpp"
#include "game/view/range_finder.hpp"

namespace game {

// currentZoom has to match the field of view on the camera, because the first eased step starts
// from it.
void SniperScope::start() {
    if (!sniperCam) sniperCam = game_object().get<rg::Camera>();
    currentZoom = defaultFov;
    set_fov(currentZoom);
}

void SniperScope::late_update() {
    if (rg::GameObject* followed = target.get()) {
        transform().set_position(followed->transform().position());
        // The target's yaw becomes a turn about the dial's z axis: a heading of 90 gives (0, 0,
        // 90).
        if (rg::GameObject* dial = compass.get())
            dial->transform().set_euler_angles({0.0f, 0.0f, followed->transform().euler_angles().y});
    }
    const rg::Input& input = engine().input();
    using rg::Key;
    const bool in = input.scroll().y > 0.0f || input.key_down(Key::plus) || input.key_down(Key::keypad_plus);
    const bool out = input.scroll().y < 0.0f || input.key_down(Key::minus) || input.key_down(Key::keypad_minus);
    // Presses during an eased step are dropped, not queued. currentZoom changes only when the step
    // ends, so a second routine started midway would ease from an outdated value.
    if (!isLerping) {
        if (in)
            step_zoom(+1);
        else if (out)
            step_zoom(-1);
    }
    if (input.key_down(Key::n) || input.mouse_button_down(rg::MouseButton::middle)) toggle_night_vision();
}

void SniperScope::step_zoom(int direction) {
    const int next = zoomX + direction;
    // Tested before anything changes, so the class-wide values cannot drift from zoomX: at step 5,
    // zooming in gives 6 and returns.
    if (next > lastZoomStep || next < 0) return;  // past either end: nothing at all
    zoomX = next;
    // These are relative changes, so a step in and a step out cancel. Going from step 0 to 5 adds
    // 10 to zoomFactor, 1.25 to BlurSpread and 10 to Iterations.
    engine().shared<RangeFinder>().zoomFactor += 2 * direction;
    KawaseBlur::Shared& blur = engine().shared<KawaseBlur>();
    blur.BlurSpread += 0.25f * static_cast<float>(direction);
    blur.Iterations += 2 * direction;
    zoomInOut();
}

void SniperScope::zoomInOut() {
    play(Zoom, ZoomVolume);
    // zoomX must already hold the new step and lie within 0 to 5; step 2 selects 15 degrees.
    const float fov = zoomFov[static_cast<std::size_t>(zoomX)];
    if (softZoom)
        start_routine(lerpZoom(fov));
    else
        set_fov(fov);
    MouseLookOrbit::Shared& look = engine().shared<MouseLookOrbit>();
    // The exact comparison works because the first entry of zoomFov and defaultFov are both 60.
    // Changing just one of them would give step 0 a look speed of 60 instead of 200.
    const float speed = fov == defaultFov ? 200.0f : fov;
    look.xSpeed = speed;
    look.ySpeed = speed;
}

rg::Routine SniperScope::lerpZoom(float newZoom) {
    isLerping = true;
    timeStartLerp = engine().time().time();
    zoomComplete = 0.0f;
    while (zoomComplete < 1.0f) {
        // The subtraction is done in double and only the small difference is narrowed, which keeps
        // short steps accurate late in a long game.
        timeSinceStarted = static_cast<float>(engine().time().time() - timeStartLerp);
        zoomComplete = timeSinceStarted / timeDuringZooming;
        // From 60 to 30 degrees, 0.1 s of 0.2 s gives 45. A late frame may reach a fraction of
        // 1.5; the cap makes the last pass set exactly newZoom.
        set_fov(glm::mix(currentZoom, newZoom, std::min(zoomComplete, 1.0f)));
        co_await next_frame();
    }
    // Reached one frame after the final value is set; only then are zoom presses accepted again.
    isLerping = false;
    currentZoom = newZoom;
}

void SniperScope::toggle_night_vision() {
    // The effect gets the opposite of the old flag, so this must run before the flip. The flag and
    // the sound change even when the object has no NightVision.
    if (NightVision* effect = game_object().get<NightVision>()) effect->set_enabled(!nightVision);
    nightVision = !nightVision;
    play(Swap, SwapVolume);
}

void SniperScope::play(const rg::AudioClipRef& clip, float volume) {
    if (!soundEffects || !clip.set()) return;
    if (rg::AudioSource* source = AudioSource.get()) source->play_one_shot(clip, volume);
}

void SniperScope::set_fov(float degrees) {
    if (rg::Camera* camera = sniperCam.get()) camera->field_of_view = degrees;
}

void SniperScope::describe(rg::TypeBuilder<SniperScope>& t) {
    t.field("AudioSource", &SniperScope::AudioSource);
    t.field("Zoom", &SniperScope::Zoom).doc("clip of a zoom step");
    t.field("Swap", &SniperScope::Swap).doc("clip of the night-vision switch");
    t.field("target", &SniperScope::target).doc("the point the scope follows");
    t.field("compass", &SniperScope::compass).doc("turned to show the target's heading");
    t.field("softZoom", &SniperScope::softZoom);
    t.field("soundEffects", &SniperScope::soundEffects);
    t.field("zoomX", &SniperScope::zoomX);
    t.field("currentZoom", &SniperScope::currentZoom).units("degrees");
    t.field("nightVision", &SniperScope::nightVision);
    t.field("sniperCam", &SniperScope::sniperCam).doc("the camera on the same object when left empty");
}

}  // namespace game
