#include "game/enemies/zombie_common.hpp"

#include "engine/content/content_library.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/game_manager.hpp"

namespace game {

namespace {

constexpr const char* kCountdownTemplateName = "Prefabs/Countdown";

}  // namespace

rg::GameObject* CountdownTemplate(rg::Engine& engine) {
    auto* scenes = engine.system<rg::SceneManager>();
    if (!scenes) return nullptr;
    rg::TemplateLookup lookup = scenes->content().get_template(kCountdownTemplateName);
    return lookup.ok() ? lookup.root : nullptr;
}

rg::OffscreenIndicator* OffscreenIndicators(rg::Engine& engine) {
    return engine.shared<GameManager>().offscreenIndicatorManager.get();
}

void RandomizeAgentPace(rg::Random& random, rg::NavMeshAgent* agent, float speed, float maxSpeedVariation,
                        float acceleration, float maxAccelerationVariation) {
    const float speed_offset = random.range(-maxSpeedVariation, maxSpeedVariation);
    const float acceleration_offset = random.range(-maxAccelerationVariation, maxAccelerationVariation);
    if (!agent) return;
    agent->speed = speed + speed_offset;
    agent->acceleration = acceleration + acceleration_offset;
}

rg::Routine CrackBarrierSteps(rg::Ref<Barrier> barrier) {
    co_await rg::Behaviour::wait(barrier ? barrier->crackTime : 0.0f);
    if (barrier) barrier->RequestBreak();
}

}  // namespace game
