/*
 * Turns the shots and reloads of the shared trigger cycle into pooled bullets and shells, sounds,
 * a muzzle flash and animator triggers, and swaps the main camera for the scope's. fixed_update()
 * drives the cycle with the fixed time step, Fire() carries out one shot, and ReloadClip() hands
 * the wait to a routine that refills at its end. Each shot leaves its time behind for the next
 * shot's spread and adds a line to a list that update() prunes and draws. start() must run first,
 * since it looks up the mixer group and puts the scope into its lowered state.
 */
#include "game/weapons/gun.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_library.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/asset_names.hpp"
#include "game/enemies/message_names.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

namespace {
constexpr double kMuzzleShowTime = 0.01;  // seconds the flash stays up
constexpr float kRapidFireRates = 3.0f;   // a shot within this many fireRates of the last strays more
constexpr float kDiagnosticReach = 1000.0f;
constexpr double kDiagnosticSeconds = 15.0;  // how long a shot's line stays drawn
}  // namespace

void Gun::start() {
    // A missing audio system skips the lookup silently, while a failed load or an unknown group is
    // logged. As long as gunFX has no group, SoundGroup() returns null and the sounds are played
    // with that.
    rg::AudioSystem* audio = engine().system<rg::AudioSystem>();
    if (audio) {
        rg::AudioMixerResult loaded = audio->library().mixer(asset_names::MasterAudioMixer);
        if (!loaded.ok())
            engine().log().error("Gun on '" + game_object().name() + "': " + loaded.error);
        else if (const rg::AudioMixerGroup* group = loaded.mixer->find_group(asset_names::GunFXGroup))
            gunFX = rg::MixerGroupRef(loaded.mixer, group);
        else
            engine().log().error("Gun on '" + game_object().name() + "': mixer \"" +
                                 std::string(asset_names::MasterAudioMixer) + "\" has no group \"" +
                                 std::string(asset_names::GunFXGroup) + "\"");
    }
    anim = game_object().get<rg::Animator>();
    start_rounds();
    // Brings the cameras into line with a lowered scope, whatever the level left switched on.
    if (hasScope) ActiveScope(false);
}

void Gun::fixed_update() { trigger_cycle(engine().time().fixed_delta_time()); }

void Gun::Fire() {
    rg::Engine& e = engine();
    GameManager* manager = gm.get();
    // The round is spent before the pool is asked, so a shot costs one even when no bullet comes
    // back.
    --totalRounds;
    rg::GameObject* bullet = manager ? manager->GetFreePoolObject(PoolObjectType::Bullet) : nullptr;

    // Aim point: the main camera, or the scope's render camera while the scope is up.
    const rg::Transform* aim = nullptr;
    if (hasScope && scopeActive && scopeRendererCamera) aim = &scopeRendererCamera->transform();
    else if (rg::Camera* camera = rg::Camera::main(e)) aim = &camera->transform();
    // The bullet starts at the camera's pose and not at the muzzle, so without stray it flies
    // along the line of sight. The gun's own position is passed on separately with SetExitPoint
    // below.
    if (bullet && aim) bullet->transform().set_position_and_rotation(aim->position(), aim->rotation());

    const double now = e.time().time();
    // With a fireRate of 0.1 the window is 0.3 seconds: a shot 0.25 seconds after the last is
    // rapid, one after 0.35 is not. A rapid shot with strayFactorAuto 1.5 and strayFactor 0.2
    // draws each part of the stray from -1.7 to 1.7.
    const bool rapid = lastFireTime != -1.0f && now - lastFireTime <= kRapidFireRates * fireRate;
    const float factor = (rapid ? strayFactorAuto : 0.0f) + strayFactor;
    glm::vec3 stray;
    stray.x = e.random().range(-factor, factor);
    stray.y = e.random().range(-factor, factor);
    stray.z = e.random().range(-factor, factor);

    // The quarter turn is added to the spawn's x angle before the conversion to a rotation, so a
    // spawn at (10, 45, 0) places the shell at (100, 45, 0).
    if (manager)
        if (rg::GameObject* shell = manager->GetFreePoolObject(PoolObjectType::BulletShell); shell && shellSpawn)
            shell->transform().set_position_and_rotation(
                shellSpawn->transform().position(),
                rg::euler_degrees(shellSpawn->transform().euler_angles() + glm::vec3(90.0f, 0.0f, 0.0f)));

    PlayTemporarySound(gunAudioFX, SoundGroup());
    if (rg::GameObject* flash = muzzleEffects.get()) {
        flash->set_active(true);
        start_routine(HideMuzzle());
    }
    if (bullet) {
        // The sum is not normalised, so stray changes the strength of the push as well as its
        // direction. At the default speed a shot without stray gets 860 newtons, and a stray of
        // 0.1 straight along the nose makes it 946.
        if (rg::RigidBody* body = bullet->get<rg::RigidBody>())
            body->add_force((bullet->transform().forward() + stray) * bulletSpeed, rg::ForceMode::force);
        rg::send_message(*bullet, msg::SetExitPoint, transform().position());
    }
    if (rg::Animator* animator = anim.get(); animator && animator->controller())
        animator->set_trigger(anim_params::GunFire);
    // Stored only now, because the rapid-fire test above needs the time of the previous shot.
    lastFireTime = static_cast<float>(now);

    if (const rg::GameObject* spawn = bulletSpawn.get()) {
        const rg::Transform& muzzle = spawn->transform();
        shotLines_.push_back({muzzle.position(), muzzle.position() + muzzle.forward() * kDiagnosticReach,
                              now + kDiagnosticSeconds});
    }
}

void Gun::update() {
    if (shotLines_.empty()) return;
    const double now = engine().time().time();
    // A line added at time 100 has its end at 115 and is dropped in the first frame at or after
    // that time, before the drawing below.
    std::erase_if(shotLines_, [now](const ShotLine& line) { return line.until <= now; });
    auto& lines = engine().shared<rg::DebugLines>();
    for (const ShotLine& line : shotLines_) lines.line(line.from, line.to, rg::Color{0, 0, 1, 1});
}

rg::Routine Gun::HideMuzzle() {
    co_await wait(kMuzzleShowTime);
    // The flash is looked up again after the wait instead of being held across it, since the
    // object may be gone by then.
    if (rg::GameObject* flash = muzzleEffects.get()) flash->set_active(false);
}

void Gun::ReloadClip() {
    // The flag goes up before the routine starts and comes down in ReloadAction() after the
    // refill, so a second call in between neither replays the sound nor starts a second wait.
    if (reloading) return;
    reloading = true;
    PlayTemporarySound(gunReloadFX, SoundGroup());
    start_routine(routine::ReloadAction, ReloadAction());
}

rg::Routine Gun::ReloadAction() {
    co_await wait(ClipLength(gunReloadFX));
    UpdateRoundCount();
    reloading = false;
}

// Safe to repeat with the same status: on a second call with true, scopeActive is already set and
// the remembered camera is kept, so the scope's camera cannot take its place. A gun without a
// scope only has its flag changed.
void Gun::ActiveScope(bool status) {
    if (hasScope) {
        // The main camera is switched off while the scope is up (and a scope camera may then be
        // the main one), so it is taken while the scope is down and remembered.
        if (!scopeActive || !mainCamera_)
            if (rg::Camera* camera = rg::Camera::main(engine())) mainCamera_ = &camera->game_object();
        if (rg::GameObject* main = mainCamera_.get()) main->set_active(!status);
        for (rg::Ref<rg::GameObject>* part : {&scopeCamera, &scopeRendererCamera, &scopeRendererTexture})
            if (rg::GameObject* object = part->get()) object->set_active(status);
    }
    // Assigned last, because the lookup above reads the old value to tell whether the main camera
    // is still the one in use.
    scopeActive = status;
}

void Gun::ToggleScope() { ActiveScope(!scopeActive); }

void Gun::describe(rg::TypeBuilder<Gun>& t) {
    describe_rounds(t);
    t.field("bulletPrefab", &Gun::bulletPrefab);
    t.field("bulletSpawn", &Gun::bulletSpawn);
    t.field("shellSpawn", &Gun::shellSpawn);
    t.field("muzzleEffects", &Gun::muzzleEffects);
    t.field("hasScope", &Gun::hasScope);
    t.field("scopeCamera", &Gun::scopeCamera);
    t.field("scopeRendererCamera", &Gun::scopeRendererCamera);
    t.field("scopeRendererTexture", &Gun::scopeRendererTexture);
    t.field("scopeActive", &Gun::scopeActive);
    t.field("strayFactor", &Gun::strayFactor).min(0);
    t.field("strayFactorAuto", &Gun::strayFactorAuto).min(0);
    t.field("bulletSpeed", &Gun::bulletSpeed).units("newtons").min(0);
    t.field("gunAudioFX", &Gun::gunAudioFX);
    t.field("gunReloadFX", &Gun::gunReloadFX);
    t.field("lastFireTime", &Gun::lastFireTime).units("seconds");
    t.method("ActiveScope", &Gun::ActiveScope);
    t.method("ToggleScope", &Gun::ToggleScope);
    t.method("Reload", &Gun::Reload);
    t.method("ReloadClip", &Gun::ReloadClip);
    t.routine(routine::ReloadAction, &Gun::ReloadAction);
    // start() loads the mixer by name and no field registered here refers to it, so the dependency
    // is declared explicitly.
    t.requires_asset(std::string(asset_names::MasterAudioMixer), ".mixer.json");
}

}  // namespace game
