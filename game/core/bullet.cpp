/*
 * Turns a pooled bullet's first contact into an impact effect: the body found at creation is
 * stopped, an effect is borrowed from the level manager's pools, and the bullet is handed back
 * last. A missing body, manager or effect skips just its own step.
 */
#include "game/core/bullet.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render_data/particle_system.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pooled_object.hpp"

namespace game {

void Bullet::awake() { rb = game_object().get<rg::RigidBody>(); }

void Bullet::on_collision_enter(const rg::Collision& collision) {
    if (!game_object().active_in_hierarchy()) return;  // already returned by an earlier contact this step
    if (rb) {
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    if (GameManager* manager = GameManager::GetStaticGameManager(engine())) {
        const bool glass = collision.game_object && collision.game_object->layer() == glassLayer;
        rg::GameObject* impact =
            manager->GetFreePoolObject(glass ? PoolObjectType::BulletGlassFX : PoolObjectType::BulletFX);
        if (impact) {
            impact->transform().set_position_and_rotation(transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* particles = impact->get<rg::ParticleSystem>()) particles->play();
        }
    }
    // Returning comes after the effect is placed, because the effect takes its position from this
    // bullet. It runs even when no effect was available.
    if (auto* pooled = game_object().get<PooledObject>()) pooled->EarlyDestory();
}

void Bullet::describe(rg::TypeBuilder<Bullet>& t) { (void)t; }

}  // namespace game
