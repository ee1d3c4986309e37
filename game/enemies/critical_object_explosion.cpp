/*
 * Turns a collision into a warning and a bullet hole at once, an explosion after a short wait and
 * a level reload after a longer one. The contact handler stores the contact in a member, and both
 * the hole and the delayed explosion take their place and direction from it. The two waits run as
 * separate routines started together, so the reload delay counts from the contact and not from the
 * explosion.
 */
#include "game/enemies/critical_object_explosion.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/message_names.hpp"

namespace game {

namespace {
/// A rotation turning `axis` onto `normal`; identity for a zero normal.
glm::quat turn_onto(glm::vec3 axis, glm::vec3 normal) {
    const float length = glm::length(normal);
    // A zero vector has no direction, and dividing by its length would put invalid numbers into
    // the rotation.
    if (length <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::rotation(axis, normal / length);
}
}  // namespace

glm::vec3 CriticalObjectExplosion::TowardCamera(float distance) const {
    const rg::Camera* camera = rg::Camera::main(engine());
    if (!camera) return contact.point;
    const glm::vec3 to_camera = camera->transform().position() - contact.point;
    const float length = glm::length(to_camera);
    if (length <= 0.0f) return contact.point;
    // Scaling by distance / length makes the step equally long however far the camera is: at 10 m
    // and a distance of 1.5, to_camera is multiplied by 0.15.
    return contact.point + to_camera * (distance / length);
}

void CriticalObjectExplosion::on_collision_enter(const rg::Collision& collision) {
    // A collision without contact points leaves the earlier contact in place, and the effects
    // below still run with it.
    if (!collision.contacts.empty()) {
        contact = collision.contacts.front();
        contact.this_collider = nullptr;  // valid for the callback only
        contact.other_collider = nullptr;
    }
    if (rg::GameObject* warning = UIAF1Warninig.get()) warning->set_active(true);
    // The hole is turned by its local +Z axis, the explosion by its +Y axis, so a replacement
    // prefab must face the same way.
    if (const rg::GameObject* hole = _bulletHolePlane.get())
        rg::instantiate(*hole, TowardCamera(kBulletHoleOffset), turn_onto({0, 0, 1}, contact.normal));
    if (explosionPrefab) start_routine(routine::DelayedExplode, DelayedExplode());
    start_routine(routine::DelayedReload, DelayedReload());
}

rg::Routine CriticalObjectExplosion::DelayedExplode() {
    co_await wait(kExplodeDelay);
    // The latest contact: a second hit meanwhile moves this explosion too.
    if (const rg::GameObject* explosion = explosionPrefab.get())
        rg::instantiate(*explosion, TowardCamera(kExplosionOffset), turn_onto({0, 1, 0}, contact.normal));
}

rg::Routine CriticalObjectExplosion::DelayedReload() {
    co_await wait(kReloadDelay);
    if (rg::GameObject* warning = UIAF1Warninig.get()) warning->set_active(false);
    if (GameManager* manager = GameManager::GetStaticGameManager(engine())) manager->ReloadLevel();
}

void CriticalObjectExplosion::describe(rg::TypeBuilder<CriticalObjectExplosion>& t) {
    t.field("explosionPrefab", &CriticalObjectExplosion::explosionPrefab);
    t.field("UIAF1Warninig", &CriticalObjectExplosion::UIAF1Warninig);
    t.field("_bulletHolePlane", &CriticalObjectExplosion::_bulletHolePlane);
    t.routine(routine::DelayedExplode, &CriticalObjectExplosion::DelayedExplode);
    t.routine(routine::DelayedReload, &CriticalObjectExplosion::DelayedReload);
}

}  // namespace game
