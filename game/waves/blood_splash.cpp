/*
 * Recognises player projectiles by their tag and shows a pooled blood object at a hit, turned to
 * the main camera.
 */
#include "game/waves/blood_splash.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"

namespace game {

bool is_player_projectile(const rg::Collider& collider) { return collider.game_object().compare_tag(tags::Weapon); }

void place_blood_facing_camera(rg::Engine& engine, const glm::vec3& hit_point) {
    GameManager* gm = GameManager::GetStaticGameManager(engine);
    rg::GameObject* blood = gm ? gm->GetFreePoolObject(PoolObjectType::BloodFX) : nullptr;
    if (!blood) return;
    rg::Transform& t = blood->transform();
    t.set_position(hit_point);
    if (rg::Camera* camera = rg::Camera::main(engine)) t.look_at(camera->transform().position());
    // Has to follow look_at, since forward() depends on the rotation set there. Without a main
    // camera the step follows whatever rotation the object already had.
    t.translate(t.forward() * 0.1f);
}

}  // namespace game
