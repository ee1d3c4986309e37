// Per-frame cost of the weapon in the player's hands, against an empty frame in the same run:
//   BM_HeldWeapon    the animated weapon at rest: Gun_Controller's frame step, its Animator
//                    over a weapon controller, the weapon sway and the drawn crosshair
//   BM_HeldTrigger   the same weapon with the trigger held: the fire clip shoots ten rounds a
//                    second from the bullet pool, about thirty bullets in flight at once
// Counters (medians of batches run in turns with the empty frame, see README.md):
//   ns_per_frame, empty_ns_per_frame, ratio_vs_empty_frame
// The empty frame is an engine with the same services and the main camera only.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/view/crosshair.hpp"
#include "game/view/weapon_sway.hpp"
#include "game/weapons/gun_controller.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;

// Game time moves by this fixed step however long a frame takes to compute, so frame counts
// convert directly to game seconds: 60 frames are one second, 240 are four.
constexpr double frame_seconds = 1.0 / 60.0;

std::filesystem::path content_root() { return RG_BENCH_CONTENT_DIR; }

/// A weapon controller in the shape of the shipped ones: rest, automatic fire (one shot per
/// 0.1 s loop) and a reload, over every bool parameter the weapon writes.
rg::ControllerHandle weapon_controller() {
    using rg::ConditionTest;
    auto c = std::make_shared<rg::AnimatorController>();
    // The parameters go in before any transition, because the transitions further down look theirs
    // up by name with find_parameter.
    for (std::string_view name : game::anim_params::weapon::all)
        c->add_parameter(std::string(name), rg::ParameterType::boolean);
    auto clip = [](const char* name, float length, bool loop) {
        auto made = std::make_shared<rg::AnimationClip>();
        made->name = name;
        made->length = length;
        made->loop = loop;
        return made;
    };
    rg::AnimatorLayer& base = c->add_layer("Base");
    base.add_state("Idle", clip("Idle", 1.0f, true));
    // At 1/60 s a frame, the 0.1 s loop spans six frames, which gives ten shots a second. Both
    // events sit at 0.01 s, so sound and shot fall together near the start of each loop.
    auto fire = clip("Fire", 0.1f, true);
    fire->add_event(0.01f, "PlayFireSound");
    fire->add_event(0.01f, "AddSingleFireEffects");
    base.add_state("Fire", fire);
    // This clip does not loop, so both events must lie before its 1.0 s end: the ammunition is
    // added at 0.8 s, ahead of the return to rest at 0.95 s.
    auto reload = clip("Reload", 1.0f, false);
    reload->add_event(0.8f, "AddAmmo");
    reload->add_event(0.95f, "ReloadToIdle");
    base.add_state("Reload", reload);
    // Fire and Reload are joined only through Idle, and each is left only when the Idle parameter
    // is true; no transition leads straight from one to the other.
    base.add_transition("Idle", "Fire").when(c->find_parameter("Fire"), ConditionTest::is_true);
    base.add_transition("Fire", "Idle").when(c->find_parameter("Idle"), ConditionTest::is_true);
    base.add_transition("Idle", "Reload").when(c->find_parameter("Reload"), ConditionTest::is_true);
    base.add_transition("Reload", "Idle").when(c->find_parameter("Idle"), ConditionTest::is_true);
    c->add_layer("Alternate", 0.0f).add_state("AltIdle", nullptr);
    return c;
}

// One engine with a main camera, plus the weapon if asked for. Both sides of the comparison are
// built by this same constructor, so they differ only in what build_weapon adds.
class Scene {
public:
    explicit Scene(bool weapon) {
        rg::install_engine_services(engine, {.content_root = content_root()});
        game::install_game(engine);
        // The empty sink drops the log lines, which keeps the cost of printing them out of the
        // timed frames.
        engine.log().set_sink([](const rg::LogLine&) {});
        // The feed holds this scene's address, so a Scene must stay where it was constructed.
        // Clearing the queue after applying it delivers each event once.
        engine.set_input_feed([this](rg::Input& in) {
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
        rg::World& world = engine.world();
        rg::GameObject& camera = world.create("Main Camera");
        camera.set_tag("MainCamera");
        camera.add<rg::Camera>();
        if (weapon) build_weapon(camera);
        // The first frame runs here, before the caller starts timing.
        frame();
    }
    void frame() { engine.run_frame(frame_seconds); }
    // Only the press is queued and no release follows, so one call keeps the trigger down for the
    // rest of the run.
    void hold_trigger() { pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, true, {400, 300}}); }
    // Counts the pool entries that are set and active; without a game manager the result is 0.
    int live_bullets() {
        int n = 0;
        if (auto* manager = game::GameManager::GetStaticGameManager(engine))
            for (auto& b : manager->objectPool_Bullets) n += b && b->active_self() ? 1 : 0;
        return n;
    }

    rg::Engine engine;
    std::vector<rg::InputEvent> pending;
    // Not owned; stays null in a scene built without the weapon.
    game::Gun_Controller* gun = nullptr;
    // Empty unless the bullet template could not be loaded; run() checks it before using the
    // scene.
    std::string error;

private:
    void build_weapon(rg::GameObject& camera) {
        rg::World& world = engine.world();
        // The size is set before the manager is added and the pool built. Forty leaves room above
        // the thirty or so bullets in flight under a held trigger.
        engine.shared<game::GameManager>().objectPoolBulletSize = 40;
        rg::GameObject& managerObject = world.create("#GameManager");
        managerObject.set_tag("GameManager");
        auto& manager = managerObject.add<game::GameManager>();
        world.create("TouchControls").add<rg::TouchControls>();
        rg::GameObject& meter = world.create("Strength");
        meter.set_tag("Grenade Strength");
        meter.add<rg::Image>();
        rg::GameObject& ammo = world.create("AmmoCount");
        ammo.set_tag("Weapon Ammo");
        auto& ammoText = ammo.add<rg::Text>();
        rg::GameObject& crosshair = world.create("Crosshair");
        crosshair.add<game::Crosshair>();

        rg::GameObject& holder = world.create("SwayHolder", &camera);
        holder.add<game::WeaponSway>();
        rg::GameObject& weapon = world.create("Weapon", &holder);
        // The weapon stays inactive while its references are filled in and is switched on last,
        // once the bullet pool exists. If the template lookup fails, it is never switched on.
        weapon.set_active(false);
        auto& animator = weapon.add<rg::Animator>();
        animator.set_controller(weapon_controller());
        gun = &weapon.add<game::Gun_Controller>();
        rg::GameObject& sound = world.create("FireSound", &weapon);
        auto& fireSound = sound.add<rg::AudioSource>();
        fireSound.clip = rg::AudioClipRef::named("sounds/gunshot");
        gun->FireSound = &fireSound;
        gun->animator = &animator;
        gun->muzzleEffects = &world.create("Muzzle", &weapon);
        gun->ShellEjecting = &world.create("Shell", &weapon);
        gun->Crosshair = &crosshair;
        // At ten rounds a second, a million rounds last 100,000 seconds of game time, or six
        // million frames.
        gun->AmmoQuantity = 1000000;  // fires on without reloading
        gun->AmmoReserve = 1;
        gun->zoom = 40;
        gun->zoomSmooth = 10.0f;
        gun->aimSpeed = 10.0f;
        gun->bulletSpeed = 50.0f;
        gun->weaponAmmoText = &ammoText;
        rg::TemplateLookup bullet = engine.system<rg::SceneManager>()->content().get_template("Prefabs/Bullet");
        if (!bullet.ok()) {
            error = bullet.error;
            return;
        }
        manager.BuildPoolBullets(*bullet.root);
        weapon.set_active(true);
    }
};

// Builds both scenes, brings the weapon one to its starting state with `setup`, then times them
// and fills in the counters.
template <class Setup>
void run(benchmark::State& state, Setup&& setup) {
    Scene weapon(true);
    Scene empty(false);
    if (!weapon.error.empty()) {
        state.SkipWithError(weapon.error.c_str());
        return;
    }
    setup(weapon);
    // These are named variables because median_frame_ns_in_turns takes its frame functions by
    // non-const reference, which a temporary lambda cannot bind to.
    auto weapon_frame = [&] { weapon.frame(); };
    auto empty_frame = [&] { empty.frame(); };
    std::int64_t frames = 0;
    // Only weapon frames run here, so the reported Time excludes the empty engine; the count sets
    // the length of the comparison below.
    for (auto _ : state) {
        weapon.frame();
        ++frames;
    }
    // Results come back in argument order, weapon first. With 15 batches, the floor of 300 gives
    // at least 20 frames a batch; 1,000 frames would give 66 a batch, 990 in all.
    const auto [weapon_ns, empty_ns] =
        median_frame_ns_in_turns(std::max<std::int64_t>(frames, 300), weapon_frame, empty_frame);
    state.counters["ns_per_frame"] = weapon_ns;
    state.counters["empty_ns_per_frame"] = empty_ns;
    state.counters["ratio_vs_empty_frame"] = weapon_ns / empty_ns;
    // A snapshot taken after the last timed frame, not an average over the run.
    state.counters["bullets_in_flight"] = weapon.live_bullets();
}

void BM_HeldWeapon(benchmark::State& state) {
    run(state, [](Scene& s) {
        // One second of game time passes untimed, with no input queued, so the weapon is measured
        // at rest.
        for (int i = 0; i < 60; ++i) s.frame();
    });
}
BENCHMARK(BM_HeldWeapon)->Unit(benchmark::kMicrosecond);

void BM_HeldTrigger(benchmark::State& state) {
    run(state, [&state](Scene& s) {
        s.hold_trigger();
        for (int i = 0; i < 240; ++i) s.frame();  // four seconds: the pool's bullets are in the air
        // Without this check, a weapon that failed to fire would be reported as if it were
        // shooting; 20 leaves a margin below the expected thirty or so.
        if (s.live_bullets() < 20) state.SkipWithError("the held trigger put too few bullets in flight");
    });
}
BENCHMARK(BM_HeldTrigger)->Unit(benchmark::kMicrosecond);

}  // namespace
