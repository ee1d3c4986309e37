#pragma once
/// The engine's standard set-up: every engine component type registered, and every engine
/// system added in frame order. The game and whole-game tests call this once per engine;
/// module tests may add just the systems they need instead. This folder sits on top of the
/// engine: it is the one place that includes every module, so the kernel (the Engine, objects,
/// the type registry) includes none (tools/check_engine_layers.sh).
///
/// Systems, in the order their hooks run within each frame step:
///   SceneManager          begin_frame: a requested scene switch happens here
///   UiSystem              begin_frame: pointer and touch input reach widgets and touch controls
///   PhysicsWorld          fixed_step: the physics step, then contact and trigger callbacks
///   ParticleSystemRunner  fixed_step: particles move and collide after the bodies
///   AnimationSystem       after_update: animators and clip players advance, root motion
///   NavigationWorld       after_update: agents move, taking this frame's root motion
///   AudioSystem           end_frame: sources are mixed with this frame's positions
///   RenderSystem          render: the scene (only once a GL context is attached); end_frame:
///                         the overlay and the fade, and DebugLines cleared (headless too)

#include <filesystem>

namespace rg {

class Engine;

struct EngineServicesOptions {
    /// Folder holding content/ (scenes, templates, sounds, animations).
    std::filesystem::path content_root;
    /// Open a real sound device (falling back to a silent one) instead of the silent device.
    bool real_audio = false;
    /// Background scene loads swap at the first frame boundary after the request, so a run
    /// stays a pure function of its inputs (tests, headless runs).
    bool deterministic_loads = true;
};

void install_engine_services(Engine& engine, const EngineServicesOptions& options);

}  // namespace rg
