#pragma once
// Engine internal: finding the physics world from a component, with one log line per engine
// when there is none.

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace rg {

struct PhysicsMissingNotice {
    bool logged = false;
};

inline PhysicsWorld* find_physics(Engine& engine) {
    PhysicsWorld* p = engine.system<PhysicsWorld>();
    if (!p) {
        auto& notice = engine.shared<PhysicsMissingNotice>();
        if (!notice.logged) {
            notice.logged = true;
            engine.log().warning("physics components were added but the engine has no PhysicsWorld; they do nothing");
        }
    }
    return p;
}

}  // namespace rg
