/*
 * Supplies the non-template helpers for zombie setup and barrier breaking. The lookups return
 * nullptr when there is nothing to hand out, so callers must check the result. The failure report
 * is shared through the engine, not kept per zombie.
 */
#include "game/enemies/zombie_common.hpp"

#include <string>

#include "engine/content/content_library.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/game_manager.hpp"

namespace game {

rg::GameObject* CountdownTemplate(rg::Engine& engine, const rg::GameObject& zombie) {
    auto* scenes = engine.system<rg::SceneManager>();
    if (!scenes) return nullptr;
    rg::TemplateLookup lookup = scenes->content().get_template(kCountdownTemplate);
    if (lookup.ok()) return lookup.root;

    // Every zombie of a wave wakes with the same failure: one line per scene load says it all.
    int& reported = engine.shared<CountdownTemplateReport>().reportedInLoad;
    // With the memory at -1 and load count 3, the first failure logs and stores 3; later ones in
    // that scene match and stay quiet until the count changes.
    if (reported != scenes->load_count()) {
        reported = scenes->load_count();
        engine.log().error("Breach countdown template \"" + std::string(kCountdownTemplate) + "\" for zombie \"" +
                           zombie.name() + "\" could not be loaded: " + lookup.error +
                           "; no zombie of this scene shows a countdown or can end the level");
    }
    return nullptr;
}

rg::OffscreenIndicator* OffscreenIndicators(rg::Engine& engine) {
    return engine.shared<GameManager>().offscreenIndicatorManager.get();
}

void RandomizeAgentPace(rg::Random& random, rg::NavMeshAgent* agent, float speed, float maxSpeedVariation,
                        float acceleration, float maxAccelerationVariation) {
    // Both draws come before the agent check, so a zombie without an agent advances the random
    // sequence equally. Speed 3.5 with variation 0.5 gives 3.0 to 4.0.
    const float speed_offset = random.range(-maxSpeedVariation, maxSpeedVariation);
    const float acceleration_offset = random.range(-maxAccelerationVariation, maxAccelerationVariation);
    if (!agent) return;
    agent->speed = speed + speed_offset;
    agent->acceleration = acceleration + acceleration_offset;
}

rg::Routine CrackBarrierSteps(rg::Ref<Barrier> barrier) {
    co_await rg::Behaviour::wait(barrier ? barrier->crackTime : 0.0f);
    // Checked again because the barrier may be destroyed during the wait.
    if (barrier) barrier->RequestBreak();
}

}  // namespace game
