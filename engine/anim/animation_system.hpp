#pragma once
/// AnimationSystem: advances every enabled Animator and ClipPlayer once per frame, in the
/// frame's after_update (after behaviours' update and routines, before late_update), by the
/// frame's scaled delta time. Add it before any animated object is created or content file read:
///     engine.add_system<AnimationSystem>(engine, content_root);
///
/// It owns the AnimationLibrary that content files load clips and controllers through (see
/// asset_fields.hpp). `content_root` is where their asset names resolve: give it the same
/// folder as the scene manager. Without one (the default, for tests that build clips in code)
/// a content file that names an animation asset is refused with a reason saying so.

#include <filesystem>
#include <vector>

#include "engine/anim/animation_library.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class Engine;
class Animated;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine, std::filesystem::path content_root = {})
        : engine_(engine), library_(std::move(content_root)) {}
    void after_update() override;

    /// Clips and controllers by asset name, kept for the system's (the engine's) lifetime.
    AnimationLibrary& library() { return library_; }

    /// Called by animated behaviours as they become active and enabled, and stop being so.
    void add(Animated& animated);
    void remove(Animated& animated);

private:
    Engine& engine_;
    AnimationLibrary library_;
    std::vector<Ref<Animated>> animated_;
};

}  // namespace rg
