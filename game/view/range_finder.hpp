#pragma once
/// RangeFinder: on a Text of the scope's display. Every `updateInterval` seconds it casts a
/// ray from the main camera through the screen centre (no length limit) and writes
///   "RNG 12.34 m\n\nZOOM x4"   (or "... yd" with the distance × 1.0936133 for yards)
///   "RNG INF\n\nZOOM x4"       when nothing is hit
/// The distance is measured from `startPoint`, the scope camera's position at the previous
/// update (at start for the first); after each hit it moves to where the scope camera stands.
/// The zoom factor is class-wide and set by SniperScope.

#include <array>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class RangeFinder : public rg::Behaviour {
public:
    enum class unit { meter = 0, yards = 1 };
    /// Class-wide values (`engine.shared<RangeFinder>()`), kept across level loads.
    struct Shared {
        int zoomFactor = 0;  ///< shown after "ZOOM x"; SniperScope moves it by 2 per step
    };
    static constexpr float yardsPerMetre = 1.0936133f;

    rg::Ref<rg::Camera> sniperCam;
    unit RangeUnit = unit::meter;
    float updateInterval = 0.25f;  ///< seconds between read-outs
    float timeleft = 0.0f;         ///< seconds to the next read-out
    float distance = 0.0f;         ///< metres, of the last hit
    glm::vec3 startPoint{0.0f};    ///< where the scope camera stood at the previous read-out

    /// The read-out for a hit `metres` away (nullopt-free: pass `hit` false for no hit).
    static std::string readout(bool hit, float metres, unit in, int zoom_factor);

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<RangeFinder>& t);

private:
    void measure();
};

inline auto enum_entries(RangeFinder::unit) {
    return std::array<std::pair<const char*, RangeFinder::unit>, 2>{
        {{"meter", RangeFinder::unit::meter}, {"yards", RangeFinder::unit::yards}}};
}

}  // namespace game
