/*
 * Prepares an engine in two passes: each module's component types go into the registry, then the
 * systems are added. The options supply the content folder, the way scenes load and the choice of
 * sound device. The order of the add_system calls sets the order in which hooks run within a frame
 * step, so moving one changes behaviour.
 */
#include "engine/setup/engine_services.hpp"

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/ui.hpp"
#include "engine/view/view.hpp"

namespace rg {

void install_engine_services(Engine& engine, const EngineServicesOptions& options) {
    TypeRegistry& types = engine.types();
    register_physics_types(types);
    register_nav_types(types);
    register_anim_types(types);
    register_audio_types(types);
    register_effects_types(types);
    register_view_types(types);
    register_services_types(types);
    register_ui_types(types);
    register_render_types(types);

    engine.add_system<SceneManager>(engine, options.content_root,
                                    SceneManagerOptions{.deterministic = options.deterministic_loads});
    engine.add_system<UiSystem>(engine);
    engine.add_system<PhysicsWorld>(engine);
    engine.add_system<ParticleSystemRunner>(engine);
    // Stays ahead of NavigationWorld, as both work in after_update and agents take the root motion
    // produced here in the same frame.
    engine.add_system<AnimationSystem>(engine, options.content_root);
    engine.add_system<NavigationWorld>(engine);
    engine.add_system<AudioSystem>(engine, options.real_audio ? AudioDeviceChoice::automatic : AudioDeviceChoice::silent,
                                   options.content_root);
    engine.add_system<RenderSystem>(engine, options.content_root);
}

}  // namespace rg
