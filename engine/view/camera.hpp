#pragma once
/// Camera: a view of the world from its object's placement, as the renderer and the HUD read it.
///
/// Camera space is the object's own frame: +X right, +Y up, +Z forward (the engine's left-handed
/// convention), scale ignored. The maths, with f = vertical field of view, a = screen aspect
/// (width / height), t = tan(f / 2):
///   view_matrix        world -> camera space: inverse of (translate(position) * rotate(rotation))
///   projection_matrix  camera space -> clip space, a left-handed perspective with depth
///                      mapped to [-1, 1] (near -> -1, far -> +1) and clip w = camera-space z:
///                        x_clip = x / (a t),  y_clip = y / t,  w_clip = z
///   screen point       NDC = clip / w;  pixel x = (NDC.x + 1) / 2 * width,
///                      pixel y = (NDC.y + 1) / 2 * height (origin bottom-left, y up)
/// A point behind the camera (z < 0) still divides by its own z, so its pixel position is
/// mirrored through the screen centre: callers check z before trusting x and y.
///
/// The viewport is the whole screen (`engine.shared<Screen>()`), read on every call, so a
/// resize needs no notification.
///
/// Whether the camera draws is the behaviour's enabled flag ("enabled" in content files).

#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/view/image_effect.hpp"

namespace rg {

template <class T>
class TypeBuilder;
struct Screen;

/// A half-line in world space: `direction` is unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float field_of_view = 60.0f;  ///< vertical, degrees [Limit: 1 to 179; outside is clamped]
    float near_clip = 0.3f;       ///< metres [Limit: > 0; below 0.001 reads as 0.001]
    float far_clip = 1000.0f;     ///< metres [Limit: > near_clip; else near_clip + 0.001]
    float depth = 0.0f;           ///< drawing order among cameras: lower draws first
    Color clear_colour{0.19f, 0.3f, 0.47f, 1.0f};
    /// Render texture this camera draws into instead of the screen ("target_texture" in content
    /// files; "" = none). While set and the camera is on, the renderer draws its view, image
    /// effects included, into the texture before the main camera's view each frame, and any
    /// material texture or widget sprite naming "rendertarget:" + this name shows the picture
    /// (a scope's lens; see engine/ui/ui_assets.hpp). A material or sprite giving the bare name
    /// shows it too while the camera draws, over an image asset of that name. [Limit: a camera tagged "MainCamera"
    /// still draws to the screen.]
    std::string target_texture;
    int target_width = 512;   ///< pixels of the render texture [Limit: 1 to 4096; clamped]
    int target_height = 512;  ///< pixels of the render texture [Limit: 1 to 4096; clamped]

    static void describe(TypeBuilder<Camera>& t);
    void on_enable() override;

    /// The main camera: the first enabled Camera on an active object tagged "MainCamera",
    /// taking tagged objects in hierarchy order; nullptr when there is none. The answer is
    /// remembered (so is "there is none") until it stops qualifying or any camera comes on,
    /// so asking every frame costs no world walk. Tagging an object "MainCamera" while its
    /// camera is already on is not noticed until then: tag first, or switch the camera on after.
    static Camera* main(Engine& engine);

    // --- the values the maths uses, after clamping ---
    float clamped_field_of_view() const;
    float clamped_near() const;
    float clamped_far() const;
    /// The screen's width / height (the render texture's for a camera with one).
    float aspect() const;
    /// The screen size in pixels (at least 1 x 1); the render texture's for a camera with one.
    glm::vec2 pixel_size() const;

    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix() const;

    /// A world point as (pixel x, pixel y, z): pixels from the bottom-left corner of the
    /// screen, z = metres in front of the camera along its forward (negative when behind).
    /// At z == 0 (a point in the camera's own plane) x and y are the screen centre.
    glm::vec3 world_to_screen_point(const glm::vec3& world) const;
    /// A world point as (u, v, z) with u, v in [0, 1] across the visible screen.
    glm::vec3 world_to_viewport_point(const glm::vec3& world) const;
    /// The ray from the camera through a pixel (bottom-left origin), starting on the near
    /// plane. The screen centre gives the camera's forward. Pixels off the screen are allowed.
    Ray screen_point_to_ray(float x, float y) const;
    /// As screen_point_to_ray, with the point given as (u, v) in [0, 1] across the screen.
    Ray viewport_point_to_ray(float u, float v) const;

    // --- full-screen image effects ---
    /// Adds an effect (or returns the one already listed under `name`, order unchanged).
    ImageEffect& add_effect(std::string_view name, int order = 0);
    /// The effect named `name`, or nullptr.
    ImageEffect* find_effect(std::string_view name);
    const ImageEffect* find_effect(std::string_view name) const;
    /// Removes the named effect; false if there was none.
    bool remove_effect(std::string_view name);
    /// Moves an effect to a new pass order; false if there is no such effect.
    bool set_effect_order(std::string_view name, int order);
    /// Every listed effect, in pass order.
    const std::vector<ImageEffect>& effects() const { return effects_; }
    /// Sets a parameter of a listed effect. An unknown effect logs one warning naming it and
    /// the camera's object, and returns false (a content fault: play goes on).
    bool set_float(std::string_view effect, std::string_view param, float value);
    bool set_colour(std::string_view effect, std::string_view param, Color value);
    bool set_texture(std::string_view effect, std::string_view param, std::string_view texture);
    /// An effect runs when it is enabled and the device supports image effects.
    bool effect_active(const ImageEffect& effect) const;
    /// The effects the renderer runs this frame, in pass order (none on a device without
    /// image effect support).
    std::vector<const ImageEffect*> active_effects() const;

private:
    const Screen& screen() const;
    ImageEffect* effect_for_edit(std::string_view effect);
    void sort_effects();

    std::vector<ImageEffect> effects_;
};

}  // namespace rg
