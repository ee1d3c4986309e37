/*
 * Gives a camera its matrices, point and ray conversions, main-camera lookup and ordered list of
 * image effects. The maths goes through the clamped accessors and pixel_size(), so field of view,
 * clip distances and target size are limited when read and the public fields keep whatever was
 * written. Camera::main() answers from a cache shared through the engine, which on_enable() clears
 * and a failed still_main() check bypasses. Effects stay sorted by pass order: adding one or
 * changing its order re-sorts the list, and active_effects() filters it without reordering.
 */
#include "engine/view/camera.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/device.hpp"
#include "engine/view/screen.hpp"

namespace rg {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("field_of_view", &Camera::field_of_view).units("degrees").range(1, 179).doc("vertical");
    t.field("near_clip", &Camera::near_clip).units("metres").min(0.001);
    t.field("far_clip", &Camera::far_clip).units("metres").min(0.001);
    t.field("depth", &Camera::depth).doc("drawing order among cameras, lower first");
    // The registered name is spelled differently from the member, so renaming the member must
    // leave this string alone.
    t.field("clear_color", &Camera::clear_colour);
    t.field("target_texture", &Camera::target_texture).doc("render texture drawn into instead of the screen");
    t.field("target_width", &Camera::target_width).range(1, 4096).units("pixels");
    t.field("target_height", &Camera::target_height).range(1, 4096).units("pixels");
}

namespace {

/// The camera the last lookup found. Many behaviours ask for the main camera every frame
/// (each zombie does); walking the world each time made a frame cost grow with the square of
/// the object count.
struct MainCameraCache {
    Ref<Camera> camera;
    bool none = false;  ///< the last search found no camera, and none has come on since
};

// Repeats the conditions a remembered camera had to meet, because its switch, tag or place in the
// hierarchy may have changed since the search. It looks at one object, which is what makes a cache
// hit cheap.
bool still_main(const Camera& camera) {
    const GameObject& object = camera.game_object();
    return camera.enabled() && object.active_in_hierarchy() && object.tag() == "MainCamera" &&
           object.world() != nullptr;
}

}  // namespace

// Clears both answers even if this camera is not tagged. A remembered camera that still qualifies
// must go too, since the one coming on may precede it in the search order.
void Camera::on_enable() {
    auto& cache = engine().shared<MainCameraCache>();
    cache.camera = nullptr;
    cache.none = false;
}

Camera* Camera::main(Engine& engine) {
    auto& cache = engine.shared<MainCameraCache>();
    if (cache.none) return nullptr;
    if (Camera* cached = cache.camera.get(); cached && still_main(*cached)) return cached;
    cache.camera = nullptr;
    // Recorded before the search, so running out of candidates leaves the negative answer in
    // place; a match below takes it back.
    cache.none = true;
    for (GameObject* object : engine.world().find_all_with_tag("MainCamera"))
        for (Camera* camera : object->get_all<Camera>())
            if (camera->enabled()) {
                cache.camera = camera;
                cache.none = false;
                return camera;
            }
    return nullptr;
}

float Camera::clamped_field_of_view() const { return std::clamp(field_of_view, 1.0f, 179.0f); }
float Camera::clamped_near() const { return std::max(near_clip, 0.001f); }
// Measured from the clamped near distance, not the raw field: near 0.3 with far 0.1 gives 0.301.
float Camera::clamped_far() const { return std::max(far_clip, clamped_near() + 0.001f); }

const Screen& Camera::screen() const { return engine().shared<Screen>(); }
float Camera::aspect() const {
    const glm::vec2 size = pixel_size();
    return size.x / size.y;
}
// The lower clamp of 1 keeps the division in aspect() away from zero when a texture is the target.
glm::vec2 Camera::pixel_size() const {
    if (!target_texture.empty())
        return {static_cast<float>(std::clamp(target_width, 1, 4096)), static_cast<float>(std::clamp(target_height, 1, 4096))};
    return {screen().pixel_width(), screen().pixel_height()};
}

// The translation applies first and the inverse rotation second; swapping them would turn the
// world about its own origin. With an unrotated camera at (0, 0, -10), the world origin lands at z
// = 10.
glm::mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    // Rotation and position only: a scaled camera object must not stretch the view.
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projection_matrix() const {
    return glm::perspectiveLH_NO(glm::radians(clamped_field_of_view()), aspect(), clamped_near(), clamped_far());
}

// The inverse rotation brings the point into camera space, where dividing by z gives its slope.
// With a 90 degree field of view and aspect 1, a local point (1, 0, 2) has NDC x = 0.5, so u =
// 0.75 and v = 0.5.
glm::vec3 Camera::world_to_viewport_point(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tan_half = std::tan(glm::radians(clamped_field_of_view()) * 0.5f);
    // Must come before the divisions. Only an exact zero is caught, so points very near the plane
    // give very large coordinates.
    if (local.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    // Straight from the projection rows above, without building the matrices.
    const float ndc_x = local.x / (aspect() * tan_half * local.z);
    const float ndc_y = local.y / (tan_half * local.z);
    return {(ndc_x + 1.0f) * 0.5f, (ndc_y + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world) const {
    const glm::vec3 v = world_to_viewport_point(world);
    const glm::vec2 size = pixel_size();
    return {v.x * size.x, v.y * size.y, v.z};
}

// Reverses world_to_viewport_point(): u and v become a camera-space point at z = 1, which the
// rotation then turns into the world.
Ray Camera::viewport_point_to_ray(float u, float v) const {
    const float tan_half = std::tan(glm::radians(clamped_field_of_view()) * 0.5f);
    const glm::vec3 on_unit_plane{(2.0f * u - 1.0f) * tan_half * aspect(), (2.0f * v - 1.0f) * tan_half, 1.0f};
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    Ray ray;
    // Scaled before normalising, so the origin's forward depth equals the near distance for every
    // pixel. Using the unit direction instead would put off-centre origins short of the near
    // plane.
    ray.origin = t.position() + rotation * (on_unit_plane * clamped_near());
    ray.direction = glm::normalize(rotation * on_unit_plane);
    return ray;
}

Ray Camera::screen_point_to_ray(float x, float y) const {
    const glm::vec2 size = pixel_size();
    return viewport_point_to_ray(x / size.x, y / size.y);
}

// --- image effects ---

ImageEffect& Camera::add_effect(std::string_view name, int order) {
    if (ImageEffect* existing = find_effect(name)) return *existing;
    ImageEffect effect;
    effect.name = std::string(name);
    effect.order = order;
    effects_.push_back(std::move(effect));
    sort_effects();
    // Looked up again because sorting may have moved the new entry. The returned reference points
    // into the vector, so a later add, removal or re-sort can leave it invalid or naming another
    // effect.
    return *find_effect(name);
}

ImageEffect* Camera::find_effect(std::string_view name) {
    auto it = std::find_if(effects_.begin(), effects_.end(), [&](const ImageEffect& e) { return e.name == name; });
    return it == effects_.end() ? nullptr : &*it;
}

const ImageEffect* Camera::find_effect(std::string_view name) const {
    // The cast only reuses the search, which modifies nothing, and the result is const again on
    // return.
    return const_cast<Camera*>(this)->find_effect(name);
}

bool Camera::remove_effect(std::string_view name) {
    auto it = std::find_if(effects_.begin(), effects_.end(), [&](const ImageEffect& e) { return e.name == name; });
    if (it == effects_.end()) return false;
    effects_.erase(it);
    return true;
}

bool Camera::set_effect_order(std::string_view name, int order) {
    ImageEffect* effect = find_effect(name);
    if (!effect) return false;
    effect->order = order;
    sort_effects();
    return true;
}

// Stability keeps ties in their current list order. With A at 0 and B at 5, moving A to 5 leaves A
// ahead of B.
void Camera::sort_effects() {
    std::stable_sort(effects_.begin(), effects_.end(),
                     [](const ImageEffect& a, const ImageEffect& b) { return a.order < b.order; });
}

ImageEffect* Camera::effect_for_edit(std::string_view effect) {
    ImageEffect* found = find_effect(effect);
    // An unattached camera skips the warning, as the message needs both the engine and the
    // object's name.
    if (!found && attached())
        engine().log().warning("Camera on '" + game_object().name() + "' has no image effect '" +
                               std::string(effect) + "'");
    return found;
}

bool Camera::set_float(std::string_view effect, std::string_view param, float value) {
    ImageEffect* e = effect_for_edit(effect);
    // Creates the parameter on first use and overwrites it afterwards. The result reports only
    // whether the effect exists; the parameter name is not checked.
    if (e) e->floats[std::string(param)] = value;
    return e != nullptr;
}

bool Camera::set_colour(std::string_view effect, std::string_view param, Color value) {
    ImageEffect* e = effect_for_edit(effect);
    if (e) e->colours[std::string(param)] = value;
    return e != nullptr;
}

bool Camera::set_texture(std::string_view effect, std::string_view param, std::string_view texture) {
    ImageEffect* e = effect_for_edit(effect);
    if (e) e->textures[std::string(param)] = std::string(texture);
    return e != nullptr;
}

bool Camera::effect_active(const ImageEffect& effect) const {
    return effect.enabled && engine().shared<Device>().supports_image_effects;
}

// The pointers refer to entries of effects_, so use them before the list is next changed.
std::vector<const ImageEffect*> Camera::active_effects() const {
    std::vector<const ImageEffect*> out;
    for (const ImageEffect& e : effects_)
        if (effect_active(e)) out.push_back(&e);
    return out;
}

}  // namespace rg
