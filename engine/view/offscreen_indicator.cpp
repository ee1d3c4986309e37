/*
 * Keeps a list of targets and rebuilds, on each late update, one arrow for every live target
 * outside an inset rectangle of the main camera's view. Each target is turned into camera space,
 * projected to a pixel offset from the screen centre, and pushed along that offset to the
 * rectangle's edge. Without a camera the arrows are emptied but the targets stay.
 */
#include "engine/view/offscreen_indicator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/type_registry.hpp"
#include "engine/view/camera.hpp"

namespace rg {

void OffscreenIndicator::describe(TypeBuilder<OffscreenIndicator>& t) {
    t.field("margin", &OffscreenIndicator::margin).units("pixels").min(0);
}

void OffscreenIndicator::add_indicator(Ref<Transform> target, int style) {
    if (!target) return;
    for (auto& entry : targets_)
        if (entry.target == target) {
            // Adding a listed target again only changes its style, so a target never has two
            // arrows.
            entry.style = style;
            return;
        }
    targets_.push_back({std::move(target), style});
}

bool OffscreenIndicator::remove_indicator(const Transform& target) {
    const auto before = targets_.size();
    std::erase_if(targets_, [&](const Indicated& e) { return e.target.get() == &target; });
    // Drops the arrow at once, so readers of the list do not see it until the next refresh.
    std::erase_if(arrows_, [&](const IndicatorArrow& a) { return a.target.get() == &target; });
    return targets_.size() != before;
}

bool OffscreenIndicator::remove_indicator(const Ref<Transform>& target) {
    return target ? remove_indicator(*target) : false;
}

bool OffscreenIndicator::has_indicator(const Transform& target) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const Indicated& e) { return e.target.get() == &target; });
}

// Counts live references only, since destroyed targets stay listed until refresh() prunes them.
std::size_t OffscreenIndicator::indicator_count() const {
    return static_cast<std::size_t>(
        std::count_if(targets_.begin(), targets_.end(), [](const Indicated& e) { return bool(e.target); }));
}

void OffscreenIndicator::late_update() { refresh(Camera::main(engine())); }

void OffscreenIndicator::refresh(const Camera* camera) {
    // Must precede the loop below, which dereferences each target unchecked.
    std::erase_if(targets_, [](const Indicated& e) { return !e.target; });
    arrows_.clear();
    if (!camera) return;

    const glm::vec2 size = camera->pixel_size();
    const glm::vec2 centre = size * 0.5f;
    // Capped at the smaller half-size so the rectangle cannot turn inside out. At 1920 x 1080 a
    // margin of 40 gives half extents of 920 and 500.
    const float inset = std::clamp(margin, 0.0f, std::min(centre.x, centre.y));
    const glm::vec2 half_extent = centre - glm::vec2(inset);  // of the inset rectangle

    const Transform& eye = camera->transform();
    const glm::quat to_camera = glm::inverse(eye.rotation());
    const float tan_half = std::tan(glm::radians(camera->clamped_field_of_view()) * 0.5f);
    // Pixels per unit of (camera-space x or y) / z: the projection's scale.
    const glm::vec2 pixels_per_slope{centre.x / (tan_half * camera->aspect()), centre.y / tan_half};

    for (const auto& entry : targets_) {
        const glm::vec3 local = to_camera * (entry.target->position() - eye.position());
        glm::vec2 offset{0.0f};  // from the screen centre, in pixels
        if (local.z > 0.0f) {
            offset = glm::vec2(local.x, local.y) / local.z * pixels_per_slope;
            // Tests the inset rectangle, so a target visible inside the margin band still gets an
            // arrow.
            if (std::fabs(offset.x) <= half_extent.x && std::fabs(offset.y) <= half_extent.y) continue;
        } else {
            // Behind (or beside): mirror through the camera's plane by dividing by |z|, so the
            // side stays the side. Near z = 0 the plain direction is as good and stays finite.
            const float depth = std::max(-local.z, 1e-4f);
            offset = glm::vec2(local.x, local.y) / depth * pixels_per_slope;
        }
        // A target straight behind has no sideways direction; it is sent to the bottom edge, which
        // also gives the reach below a nonzero component.
        if (offset == glm::vec2(0.0f)) offset = {0.0f, -1.0f};

        // Where the ray from the centre along `offset` leaves the inset rectangle.
        float reach = std::numeric_limits<float>::max();
        // The smaller ratio is the edge met first. With half extents 920 and 500, offset (1840,
        // 500) gives ratios 0.5 and 1, so the arrow sits at (920, 250) from the centre.
        if (offset.x != 0.0f) reach = std::min(reach, half_extent.x / std::fabs(offset.x));
        if (offset.y != 0.0f) reach = std::min(reach, half_extent.y / std::fabs(offset.y));

        IndicatorArrow arrow;
        arrow.target = entry.target;
        arrow.style = entry.style;
        arrow.position = centre + offset * reach;
        // Measured anticlockwise with y up: 0 points right, 90 up.
        arrow.angle = glm::degrees(std::atan2(offset.y, offset.x));
        arrows_.push_back(std::move(arrow));
    }
}

}  // namespace rg
