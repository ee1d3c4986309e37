/*
 * Measures the distance to what lies at the screen centre and writes it on the Text of the same
 * object. update counts down and calls measure, which casts the ray and has readout build the
 * text. startPoint carries over from one measurement to the next.
 */
#include "game/view/range_finder.hpp"

#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/camera.hpp"

namespace game {

// metres is ignored when hit is false. A hit at 12.34 metres shown in yards reads "RNG 13.50 yd".
std::string RangeFinder::readout(bool hit, float metres, unit in, int zoom_factor) {
    const std::string zoom = "\n\nZOOM x" + std::to_string(zoom_factor);
    if (!hit) return "RNG INF" + zoom;
    const bool yards = in == unit::yards;
    // Room for the largest finite float: sign, 39 digits, point, two decimals and terminator take
    // 44 characters.
    char number[48];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(yards ? metres * yardsPerMetre : metres));
    return std::string("RNG ") + number + (yards ? " yd" : " m") + zoom;
}

void RangeFinder::start() {
    if (rg::Camera* scope = sniperCam.get()) startPoint = scope->transform().position();
}

// timeleft defaults to 0, so the first update measures at once.
void RangeFinder::update() {
    timeleft -= engine().time().delta_time();
    if (timeleft > 0.0f) return;
    measure();
    // Restarting from the full interval drops any overrun, so a one-second frame gives one
    // measurement, not four.
    timeleft = updateInterval;
}

void RangeFinder::measure() {
    const int zoom = engine().shared<RangeFinder>().zoomFactor;
    // The text for a miss is the default, also shown when there is no main camera or physics
    // world; distance then keeps its last value.
    std::string text = readout(false, 0.0f, RangeUnit, zoom);
    rg::Camera* main = rg::Camera::main(engine());
    rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>();
    if (main && physics) {
        const glm::vec2 size = main->pixel_size();
        const rg::Ray ray = main->screen_point_to_ray(size.x * 0.5f, size.y * 0.5f);
        if (auto hit = physics->raycast(ray.origin, ray.direction)) {
            // Must come before startPoint moves below, or the distance would start from the
            // scope's present position.
            distance = glm::distance(startPoint, hit->point);
            text = readout(true, distance, RangeUnit, zoom);
            if (rg::Camera* scope = sniperCam.get()) startPoint = scope->transform().position();
        }
    }
    if (rg::Text* label = game_object().get<rg::Text>()) label->text = text;
}

void RangeFinder::describe(rg::TypeBuilder<RangeFinder>& t) {
    t.field("sniperCam", &RangeFinder::sniperCam).doc("the scope camera; distances start where it stood");
    t.field("RangeUnit", &RangeFinder::RangeUnit);
    t.field("timeleft", &RangeFinder::timeleft).units("seconds");
    t.field("distance", &RangeFinder::distance).units("metres");
    t.field("startPoint", &RangeFinder::startPoint);
}

}  // namespace game
