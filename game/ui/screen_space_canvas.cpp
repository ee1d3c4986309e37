/*
 * Each late update checks whether a head-mounted display is present and switches the canvas's
 * render mode when that changes. While one is present, the canvas's own size is read as the
 * reference resolution and UpdateTransform then places, sizes and scales the panel from the main
 * camera. The underscored members hold the last values written, so sizes and scales are written
 * only on a change, while position and rotation follow the camera every frame.
 */
#include "game/ui/screen_space_canvas.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/device.hpp"

namespace game {

void ScreenSpaceCanvas::late_update() {
    rg::Canvas* canvas = game_object().get<rg::Canvas>();
    if (!canvas) return;
    const bool vr = engine().shared<rg::Device>().hmd_present;
    // `_vr` starts false, so without a display this branch is not entered and the render mode set
    // by the scene stays.
    if (vr != _vr) {
        _vr = vr;
        if (!vr) {
            canvas->render_mode = rg::CanvasRenderMode::screen_overlay;
            // No real width or height is negative, so a later return to the display writes both
            // again.
            _scaleX = _scaleY = _width = _height = -1.0f;
        } else {
            canvas->render_mode = rg::CanvasRenderMode::world_space;
        }
    }
    if (!_vr) return;
    const rg::UiRect rect = canvas->pixel_rect();
    referenceResolution = rect.size();
    UpdateTransform(*canvas);
}

void ScreenSpaceCanvas::UpdateTransform(rg::Canvas& canvas) {
    rg::Camera* camera = rg::Camera::main(engine());
    // Both sizes are divisors below, so an empty canvas is left as it was.
    if (!camera || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return;
    const rg::Transform& eye = camera->game_object().transform();
    rg::Transform& panel = game_object().transform();
    panel.set_position(eye.position() + eye.forward() * distance);
    panel.set_rotation(eye.rotation());

    const rg::UiSystem* ui = engine().system<rg::UiSystem>();
    const float screenW = ui ? ui->screen_width() : rg::UiSystem::default_screen_width;
    const float screenH = ui ? ui->screen_height() : rg::UiSystem::default_screen_height;
    const float logW = std::log2(screenW / referenceResolution.x);
    const float logH = std::log2(screenH / referenceResolution.y);
    // Blends the two ratios as powers of two. A 1600 × 600 screen over an 800 × 600 reference has
    // logs 1 and 0: match 0 gives factor 2, match 1 gives 1, and 0.5 gives about 1.41.
    const float scaleFactor = std::exp2(logW + (logH - logW) * matchWidthOrHeight);

    const float width = screenW / scaleFactor;
    const float height = screenH / scaleFactor;
    if (width != _width) {
        canvas.world_size.x = width;
        _width = width;
    }
    if (height != _height) {
        canvas.world_size.y = height;
        _height = height;
    }
    const float halfFov = glm::radians(camera->clamped_field_of_view()) * 0.5f;
    // At `distance` the view is 2 · distance · tan(halfFov) high, and `aspect` times that wide.
    // Dividing by the canvas size (screen / scaleFactor) gives the scale per canvas unit: 1 metre,
    // 90 degrees and a height of 300 give 2 / 300.
    const float scaleX = distance * std::tan(halfFov) * 2.0f * camera->aspect() / screenW * scaleFactor;
    const float scaleY = distance * std::tan(halfFov) / screenH * 2.0f * scaleFactor;
    if (scaleX != _scaleX || scaleY != _scaleY) {
        panel.set_local_scale({scaleX, scaleY, 1.0f});
        _scaleX = scaleX;
        _scaleY = scaleY;
    }
    if (scaleFactor != _scaleFactor) {
        canvas.scale_factor = scaleFactor;
        _scaleFactor = scaleFactor;
    }
}

void ScreenSpaceCanvas::describe(rg::TypeBuilder<ScreenSpaceCanvas>& t) {
    t.field("matchWidthOrHeight", &ScreenSpaceCanvas::matchWidthOrHeight).range(0, 1);
    t.field("distance", &ScreenSpaceCanvas::distance).units("metres");
}

}  // namespace game
