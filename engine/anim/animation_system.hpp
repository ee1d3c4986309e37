#pragma once
/// AnimationSystem: advances every enabled Animator and ClipPlayer once per frame, in the
/// frame's after_update (after behaviours' update and routines, before late_update), by the
/// frame's scaled delta time. Add it before any animated object is created:
///     engine.add_system<AnimationSystem>(engine);

#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class Engine;
class Animated;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    void after_update() override;

    /// Called by animated behaviours as they become active and enabled, and stop being so.
    void add(Animated& animated);
    void remove(Animated& animated);

private:
    Engine& engine_;
    std::vector<Ref<Animated>> animated_;
};

}  // namespace rg
