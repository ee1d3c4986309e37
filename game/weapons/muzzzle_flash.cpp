/*
 * Implements the flicker shared by both flash classes; their constructors differ only in the turn
 * bounds passed to the base. Update sets the pose and starts routines, and these flip the same
 * renderer.
 */
#include "game/weapons/muzzzle_flash.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"

namespace game {

void MuzzleFlashFlicker::start() { game_object().set_active(false); }

void MuzzleFlashFlicker::update() {
    muzzleflash = game_object().get<rg::MeshRenderer>();
    if (rg::MeshRenderer* renderer = muzzleflash.get()) renderer->set_enabled(true);
    // Drawn anew every frame and added to the current rotation, so turns accumulate: 100 and then
    // 300 degrees leaves 40.
    const int degrees = engine().random().range(turn_from_, turn_to_);
    transform().rotate({0.0f, static_cast<float>(degrees), 0.0f});
    start_routine(Flicker());
}

rg::Routine MuzzleFlashFlicker::Flicker() {
    for (;;) {
        co_await wait(engine().random().range(minWaitTime, maxWaitTime));
        // Looked up again after each wait, since the renderer may be gone by then.
        if (rg::MeshRenderer* renderer = muzzleflash.get()) renderer->set_enabled(!renderer->enabled());
    }
}

namespace {
// The fields live in the base, while each builder is typed to a concrete flash, so one template
// serves both.
template <class T>
void describe_flicker(rg::TypeBuilder<T>& t) {
    t.field("minWaitTime", &MuzzleFlashFlicker::minWaitTime).units("seconds").min(0);
    t.field("maxWaitTime", &MuzzleFlashFlicker::maxWaitTime).units("seconds").min(0);
    t.field("muzzleflash", &MuzzleFlashFlicker::muzzleflash);
}
}  // namespace

void MuzzzleFlash1::describe(rg::TypeBuilder<MuzzzleFlash1>& t) { describe_flicker(t); }
void MuzzzleFlash2::describe(rg::TypeBuilder<MuzzzleFlash2>& t) { describe_flicker(t); }

}  // namespace game
