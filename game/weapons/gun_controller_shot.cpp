// Gun_Controller::PlayFireSound, the shot the fire clips call: a pooled bullet leaves the main
// camera along its view with the rapid-fire spread, the muzzle flashes for a moment, and the
// clip loses a round. A missing piece ends the shot with one log line and no round spent.

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/message_names.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

void Gun_Controller::PlayFireSound() {
    if (clip <= 0) return;
    if (!fire_shot()) engine().log().error("ERROR PlayFireSound()");
}

bool Gun_Controller::fire_shot() {
    rg::Engine& e = engine();
    if (!FireSound) return false;
    FireSound->play();

    const double now = e.time().time();
    const bool rapid = lastFireTime != -1.0f && now - lastFireTime < rapidFireInterval;
    const float factor = rapid ? strayFactorAuto : 0.0f;
    glm::vec3 stray;
    stray.x = e.random().range(-factor, factor);
    stray.y = e.random().range(-factor, factor);
    stray.z = e.random().range(-factor, factor);

    GameManager* manager = GameManager::GetStaticGameManager(e);
    rg::Camera* camera = rg::Camera::main(e);
    if (!manager || !camera) return false;
    rg::GameObject* bullet = manager->GetFreePoolObject(PoolObjectType::Bullet);
    if (!bullet) return false;
    bullet->transform().set_position_and_rotation(camera->transform().position(), camera->transform().rotation());

    if (!muzzleEffects) return false;
    if (!(flags.isZoomed && hasSniperScope)) muzzleEffects->set_active(true);
    start_routine(HideMuzzleAfter(muzzleShowTime));

    rg::RigidBody* body = bullet->get<rg::RigidBody>();
    if (!body) return false;
    body->add_force((bullet->transform().forward() + stray) * bulletSpeed, rg::ForceMode::force);

    rg::send_message(*bullet, msg::SetExitPoint, transform().position());
    --clip;
    lastFireTime = static_cast<float>(now);
    return true;
}

}  // namespace game
