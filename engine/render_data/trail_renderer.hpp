#pragma once
/// TrailRenderer: the path its object leaves behind (tracers, thrown flares), kept as points
/// with ages for the renderer to draw as a ribbon.
///
/// Once per frame, after late_update (ParticleSystemRunner's render hook), every point ages by
/// the frame's scaled time, points at or past `time` seconds are dropped, and while `emitting`
/// the object's world position is added if it is at least `min_vertex_distance` from the
/// newest point (or there is none). A paused game (time scale 0) ages nothing.
/// Width and colour blend linearly from the start values (newest point) to the end values
/// (a point `time` seconds old).

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

struct TrailPoint {
    glm::vec3 position{0.0f};  ///< world, metres
    float age = 0.0f;          ///< seconds since it was recorded
};

class TrailRenderer : public Behaviour {
public:
    float time = 5.0f;                ///< seconds a point lives [Limit: > 0]
    float min_vertex_distance = 0.1f; ///< metres between recorded points [Limit: >= 0]
    float width_start = 1.0f;         ///< metres, at the newest point
    float width_end = 0.0f;           ///< metres, at a point `time` old
    Color colour_start = Color::white();
    Color colour_end = Color::clear();
    bool emitting = true;             ///< false: no new points; old ones still age out

    /// Oldest first.
    std::span<const TrailPoint> points() const { return points_; }
    void clear() { points_.clear(); }

    /// Width and colour at a point of this age (seconds); ages beyond `time` read the end values.
    float width_at(float age) const;
    Color colour_at(float age) const;

    /// Runner internal: ages the points by `dt` seconds, drops old ones, records the object.
    void record(float dt);

    void on_enable() override;
    void on_disable() override;

    static void describe(TypeBuilder<TrailRenderer>& t);

private:
    float age_fraction(float age) const;
    std::vector<TrailPoint> points_;
};

}  // namespace rg
