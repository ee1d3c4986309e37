/*
 * Throws cloned objects from a tagged launch point, with the rounds and trigger timing left to the
 * ClipWeapon base. The start step finds the launch point and then sets up the rounds; update runs
 * the base cycle and draws an aiming line. Fire and ReloadClip are this weapon's overrides, and
 * lastFireTime links one throw to the next to decide the spread.
 */
#include "game/weapons/thrower.hpp"

#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/time/time.hpp"
#include "game/core/tags.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

namespace {
constexpr float kRapidFireRates = 3.0f;  // a throw within this many fireRates of the last strays more
constexpr float kDiagnosticReach = 100.0f;
}  // namespace

// A missing launch point is logged, but the rounds are still set up. The lookup replaces a
// realSpawn set earlier only when it finds an object.
void Thrower::start() {
    if (rg::GameObject* spawn = engine().world().find_with_tag(tags::BulletSpawn)) realSpawn = spawn;
    else engine().log().error("Thrower on '" + game_object().name() + "': no object tagged \"Bullet Spawn\"");
    start_rounds();
}

void Thrower::update() {
    trigger_cycle(engine().time().delta_time());
    if (const rg::GameObject* spawn = realSpawn.get()) {
        const rg::Transform& from = spawn->transform();
        // Draws a yellow line from the launch point along its forward direction, the way the
        // thrown object is pushed.
        engine().shared<rg::DebugLines>().line(from.position(), from.position() + from.forward() * kDiagnosticReach,
                                               rg::Color{1, 1, 0, 1});
    }
}

void Thrower::Fire() {
    rg::Engine& e = engine();
    // The round is spent before the launch point and template are checked, so a throw that
    // produces no object still costs one, plays the sound and counts for the rapid-fire timing.
    --totalRounds;
    const rg::GameObject* spawn = realSpawn.get();
    const rg::GameObject* prefab = objectPrefab.get();
    rg::GameObject* thrown = spawn && prefab ? &rg::instantiate(*prefab, spawn->transform().position(),
                                                                spawn->transform().rotation())
                                             : nullptr;

    const double now = e.time().time();
    // With fireRate 0.5, a throw up to 1.5 s after the last one is rapid. The first throw never
    // is, since lastFireTime is still -1. At the default factors, a rapid throw turns the clone by
    // up to 1.5 degrees either way on each axis, a slow one by none.
    const bool rapid = lastFireTime != -1.0f && now - lastFireTime <= kRapidFireRates * fireRate;
    const float automatic = rapid ? strayFactorAuto : 0.0f;
    const float total = automatic + strayFactor;
    e.log().info("strayFactor: " + std::to_string(strayFactor));
    e.log().info("adjustedStrayFactorAuto: " + std::to_string(automatic));
    e.log().info("totalStrayFactor: " + std::to_string(total));
    glm::vec3 turn;
    turn.x = e.random().range(-total, total);
    turn.y = e.random().range(-total, total);
    turn.z = e.random().range(-total, total);
    if (thrown) thrown->transform().rotate(turn);

    PlayTemporarySound(throwAudioFX);
    if (thrown && spawn)
        if (rg::RigidBody* body = thrown->get<rg::RigidBody>())
            body->add_force(spawn->transform().forward() * objectSpeed, rg::ForceMode::impulse);
    lastFireTime = static_cast<float>(now);
}

void Thrower::ReloadClip() {
    engine().log().info("Reload Gun");
    if (reloading) return;
    // The flag is raised and lowered within this one call, so it turns away only a call that
    // arrives while the refill is under way.
    reloading = true;
    PlayTemporarySound(throwAudioFX);
    UpdateRoundCount();
    reloading = false;
}

void Thrower::describe(rg::TypeBuilder<Thrower>& t) {
    describe_rounds(t);
    t.field("objectPrefab", &Thrower::objectPrefab);
    t.field("realSpawn", &Thrower::realSpawn);
    t.field("strayFactor", &Thrower::strayFactor).units("degrees").min(0);
    t.field("strayFactorAuto", &Thrower::strayFactorAuto).units("degrees").min(0);
    t.field("objectSpeed", &Thrower::objectSpeed).units("newton-seconds").min(0);
    t.field("throwAudioFX", &Thrower::throwAudioFX);
    t.field("lastFireTime", &Thrower::lastFireTime).units("seconds");
}

}  // namespace game
