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
