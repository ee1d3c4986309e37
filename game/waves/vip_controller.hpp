#pragma once
// VIPController: a civilian (tag "VIP"). A player's projectile hitting them restarts the level
// 1 s later; the civilian keeps walking where it was going.

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Animator;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class VIPController : public rg::Behaviour {
public:
    rg::Ref<rg::Animator> animator;

    void ReloadLevel();

    void start() override;
    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<VIPController>& t);

private:
    void shot(const glm::vec3& hit_point);
};

/// AF1: the President's aircraft (tag "AF1"). A player's projectile hitting it restarts the
/// level 1 s later.
class AF1 : public rg::Behaviour {
public:
    void ReloadLevel();

    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<AF1>& t);
};

}  // namespace game
