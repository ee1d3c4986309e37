/*
 * Ages, drops and samples trail points, and joins the runner's list while enabled so that record
 * gets called. New points go to the back and all age together, which keeps points_ oldest first.
 */
#include "engine/render_data/trail_renderer.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/render_data/particle_system_runner.hpp"

namespace rg {

float TrailRenderer::age_fraction(float age) const {
    return time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
}

float TrailRenderer::width_at(float age) const {
    const float t = age_fraction(age);
    return width_start + (width_end - width_start) * t;
}

Color TrailRenderer::colour_at(float age) const { return lerp(colour_start, colour_end, age_fraction(age)); }

void TrailRenderer::record(float dt) {
    for (TrailPoint& p : points_) p.age += dt;
    // The small tolerance drops a point whose summed frame times fall just short of `time` through
    // rounding.
    std::erase_if(points_, [this](const TrailPoint& p) { return p.age >= time - 1e-6f; });
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    const float min_distance = std::max(min_vertex_distance, 0.0f);
    // Measured from the newest kept point, not from the last frame's position, so slow movement
    // adds up until it reaches the distance.
    if (points_.empty() || glm::distance(points_.back().position, here) >= min_distance - 1e-6f)
        points_.push_back(TrailPoint{here, 0.0f});
}

void TrailRenderer::on_enable() {
    if (auto* runner = engine().system<ParticleSystemRunner>()) runner->add(*this);
    else engine().log().warning("TrailRenderer on \"" + game_object().name() +
                                "\": no ParticleSystemRunner in the engine, so it records nothing");
}

void TrailRenderer::on_disable() {
    if (auto* runner = engine().system<ParticleSystemRunner>()) runner->remove(*this);
}

}  // namespace rg
