#pragma once
/// EngineSystem: a service (scene manager, physics, animation, audio, rendering...) that takes
/// part in the frame. Each hook is called once per frame at its place in the frame order, for
/// every system in the order the systems were added:
///   begin_frame    after input, before starts and fixed steps (scene switches happen here)
///   fixed_step     in each fixed step, after every fixed_update (physics steps here)
///   after_update   after update and routines (animators advance here)
///   render         after late_update, before on_gui
///   end_frame      after deferred destruction
/// and outside the frame:
///   scene_unloading  before a scene's objects are destroyed
///   scene_loaded     after a new scene's objects were created and awoken
///
/// Lifetime: systems are added at set-up (`Engine::add_system`, before scenes are built) and
/// never removed; each lives as long as its engine. The engine destroys every object first
/// (their on_disable and on_destroy still reach every system), then the systems, in the order
/// they were added. So a component may keep the pointer `engine().system<S>()` gave it from
/// its awake on, for the rest of its life, instead of asking every frame; it must not keep it
/// in anything that outlives the engine. A null answer stays null for components made before
/// a system added late (tests): keep asking until it is not null if that matters.

namespace rg {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void begin_frame() {}
    virtual void fixed_step() {}
    virtual void after_update() {}
    virtual void render() {}
    virtual void end_frame() {}
    virtual void scene_unloading() {}
    virtual void scene_loaded() {}
};

}  // namespace rg
