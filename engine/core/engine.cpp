#include "engine/core/engine.hpp"

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg {

Engine::Engine()
    : log_(std::make_unique<Log>()),
      time_(std::make_unique<Time>()),
      random_(std::make_unique<Random>()),
      input_(std::make_unique<Input>()),
      prefs_(std::make_unique<Prefs>(*log_)),
      types_(std::make_unique<TypeRegistry>()),
      routines_(std::make_unique<RoutineScheduler>(*time_, *log_)),
      world_(std::make_unique<World>(*this)) {}

Engine::~Engine() {
    // Behaviours' on_destroy may still use any service: objects go first, then systems, then
    // the class-wide values that either may have used.
    world_->clear();
    destroy_systems();
    destroy_values();
    prefs_->flush();
}

void Engine::place_system(std::size_t slot, EngineSystem* system) {
    if (slot >= system_slots_.size()) system_slots_.resize(slot + 1, nullptr);
    if (!system_slots_[slot]) system_slots_[slot] = system;
}

void Engine::destroy_systems() {
    // In the order they were added, as before; each leaves its slot before it goes, so a
    // system's destructor asking for one already gone finds nullptr.
    for (auto& system : systems_) {
        for (EngineSystem*& slot : system_slots_)
            if (slot == system.get()) slot = nullptr;
        system.reset();
    }
    systems_.clear();
}

void Engine::destroy_values() {
    // Newest first, as C++ ends objects: a value made later may refer to an earlier one. Each
    // leaves its slot before it goes, so a destructor asking for it makes a fresh one.
    while (!values_.empty()) {
        OwnedValue last = std::move(values_.back());
        values_.pop_back();
        value_slots_[last.slot] = nullptr;
        last.value.reset();
    }
}

void Engine::run_frame(double unscaled_seconds) {
    // 1. time and input
    time_->begin_frame(unscaled_seconds);
    input_->begin_frame();
    if (input_feed_) input_feed_(*input_);
    if (input_->quit_requested()) quit_requested_ = true;

    // 2. scene switches, then starts of everything created since the last pass
    for (auto& s : systems_) s->begin_frame();
    world_->run_starts();

    // 3. fixed steps
    const int steps = time_->fixed_steps_due();
    for (int i = 0; i < steps; ++i) {
        time_->enter_fixed_step();
        world_->run_fixed_update();
        for (auto& s : systems_) s->fixed_step();
        time_->leave_fixed_step();
        world_->run_starts();
    }

    // 4. the frame proper
    world_->run_starts();
    world_->run_update();
    routines_->run_frame();
    for (auto& s : systems_) s->after_update();
    world_->run_late_update();
    for (auto& s : systems_) s->render();
    world_->run_on_gui();

    // 5. end of frame
    world_->end_of_frame();
    for (auto& s : systems_) s->end_frame();
    prefs_->flush();
}

void Engine::run_frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) run_frame(seconds);
}

void Engine::notify_scene_unloading() {
    for (auto& s : systems_) s->scene_unloading();
}

void Engine::notify_scene_loaded() {
    time_->mark_scene_loaded();
    for (auto& s : systems_) s->scene_loaded();
}

}  // namespace rg
