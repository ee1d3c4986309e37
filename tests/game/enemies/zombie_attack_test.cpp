// When a zombie starts its attack, and when it restarts the level: arrival after the start
// delay plus 3 s (3 s from the first frame for the older zombie), never without having walked,
// touching restart objects, the player and the President, and the half-second restart.

#include <glm/geometric.hpp>

#include "engine/core/messages.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/services/rotate_towards.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

/// The one attack point, 3 m ahead of a zombie placed at the origin.
constexpr const char* kGoalAhead = R"({"name": "#EnemyWaypoints", "children": [{"name": "Goal", "position": [0, 0, 3]}]})";

// The two times bracket the start of the attack: not yet at the first, certainly by the second.
// The gap leaves room for the walk and for frame rounding.
struct ArrivalCase {
    const char* name;
    const char* zombie;        // a template copy
    double not_attacking_at;   // seconds after the first frame
    double attacking_by;
};

class ArrivalAttack : public ZombieLevel, public ::testing::WithParamInterface<ArrivalCase> {};

// Tells the kinds apart by trying the newer component first. Anything without it must be the older
// zombie, because that lookup isn't checked.
bool is_attacking(rg::GameObject& zombie) {
    if (auto* v2 = zombie.get<ZombieAIv2>()) return v2->attacking;
    return zombie.get<ZombieAI>()->attacking;
}

TEST_P(ArrivalAttack, TheAttackWaitsForItsMinimumTimeAfterArriving) {
    const ArrivalCase& c = GetParam();
    add_level_manager();
    build(std::string(kGoalAhead) + ", " + c.zombie);
    // The zombie is written last in the scene, so it is the last root; this spares the test the
    // object name, which differs between the templates.
    rg::GameObject& zombie = engine.world().root(engine.world().root_count() - 1);
    step(c.not_attacking_at);
    EXPECT_FALSE(is_attacking(zombie)) << c.name;
    // step() counts on from the current moment, so only the difference between the two times is
    // run.
    step(c.attacking_by - c.not_attacking_at);
    EXPECT_TRUE(is_attacking(zombie)) << c.name;
    // Standing at the goal shows that the attack came from arriving and not from something met on
    // the way.
    EXPECT_LT(glm::distance(zombie.transform().position(), glm::vec3(0, 0, 3)), 0.5f) << c.name;
}

// The goal is 3 m away and the speed is 3 with no variation, so the walk takes about a second.
// Without a delay it is therefore the 3 s minimum that holds the attack back. For the older zombie
// with its 10 s delay that minimum is long past, and the attack comes around 11 s.
INSTANTIATE_TEST_SUITE_P(
    DelaysAndKinds, ArrivalAttack,
    ::testing::Values(
        ArrivalCase{"no delay", R"({"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2",
            "speed": 3, "maxSpeedVariation": 0}]})", 2.9, 3.3},
        // Walks from 10 s, arrives about a second later, and still waits until 13 s.
        ArrivalCase{"delay 10", R"({"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2",
            "speed": 3, "maxSpeedVariation": 0, "delayedStartInSeconds": 10}]})", 12.9, 13.3},
        // The older zombie counts its 3 s from the first frame: it attacks as soon as it stops.
        ArrivalCase{"legacy delay 10", R"({"template": "Enemies/ZombieLegacy", "components": [{"type": "ZombieAI",
            "speed": 3, "maxSpeedVariation": 0, "delayedStartInSeconds": 10}]})", 10.3, 12.5}),
    [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieLevel, AZombieThatNeverMovedNeverAttacksByArriving) {
    add_level_manager();
    // The goal lies at the origin, where the zombie already stands, so it has arrived without
    // taking a step.
    build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Goal"}]}, {"template": "Enemies/Zombie"})");
    // Well beyond the 3 s after which an arrived zombie would attack.
    step(8.0);
    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_FALSE(zombie.startedWalking);
    EXPECT_FALSE(zombie.attacking);
}

TEST_F(ZombieLevel, APresidentAttackerNeverAttacksByArriving) {
    add_level_manager();
    build(std::string(kGoalAhead) +
          R"(, {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "attacksPresident": true}]})");
    step(6.0);
    auto& zombie = component<ZombieAIv2>("Zombie");
    // Having walked rules out the other reason for not attacking, so the missing attack is due to
    // attacksPresident.
    EXPECT_TRUE(zombie.startedWalking);
    EXPECT_FALSE(zombie.attacking);
}

TEST_F(ZombieLevel, TheAttackFlashesTheZombieRed) {
    add_level_manager();
    build(std::string(kGoalAhead) +
          R"(, {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "speed": 3, "maxSpeedVariation": 0}]})");
    // By 3.3 s a zombie with these settings is attacking, so 3.5 s finds it just after the start.
    step(3.5);
    auto& zombie = component<ZombieAIv2>("Zombie");
    ASSERT_TRUE(zombie.attacking);
    // Stops the test if there is no effect, as the lines below read through it.
    ASSERT_TRUE(zombie.hfEffect);
    EXPECT_EQ(zombie.hfEffect->start_colour, (rg::Color{1, 0, 0, 1}));
    EXPECT_EQ(zombie.hfEffect->end_colour, (rg::Color{0, 0, 0, 1}));
    EXPECT_TRUE(zombie.hfEffect->is_flashing());
}

TEST_F(ZombieLevel, AnAttackerForcedToFaceItsWaypointTurnsAt300DegreesASecond) {
    add_level_manager();
    // The window is turned by 90 degrees against the zombie, so there is a long way to turn. The
    // window stands half a metre away, so walking hardly plays a part.
    build(R"({"name": "Window", "position": [0, 0, 0.5], "rotation": [0, 90, 0]},
             {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "attackWaypoint": "custom",
              "customWaypoint": {"object": "Window"}, "forceFaceWaypoint": true}]})");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    const glm::quat facing = object("Window").transform().rotation();
    // Starts the attack directly, so the turning can be measured from a known moment.
    zombie.TriggerAttack();
    const float start = rg::angle_between(zombie.transform().rotation(), facing);
    // The turn has to be long enough that five frames don't finish it; otherwise the rate measured
    // below would come out too low.
    ASSERT_GT(start, 45.0f);
    step_frames(5);
    EXPECT_NEAR(start - rg::angle_between(zombie.transform().rotation(), facing), 5 * kFrame * 300, 1.0);
    // The agent must stop steering the rotation, or it would pull against the forced turn.
    EXPECT_FALSE(component<rg::NavMeshAgent>("Zombie").update_rotation);
    // Half a second at 300 degrees a second covers 150 degrees, more than is left of the turn.
    step(0.5);
    EXPECT_LT(rg::angle_between(zombie.transform().rotation(), facing), 0.1f);
}

// --- touching things ---

/// A contact as the physics step reports it to the zombie: `other` touched it.
rg::Collision touch(rg::GameObject& other) {
    rg::Collision c;
    c.game_object = &other;
    // Only the touching object is filled in; there are no contact points either. The collision
    // tests below can therefore only speak for what the zombie decides from that object.
    c.collider = nullptr;
    return c;
}

struct TouchCase {
    const char* tag;
    double no_reload_until;  // seconds after the touch; < 0: reloads at once
    double reload_by;
};

class ZombieTouch : public ZombieLevel, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ZombieTouch, RestartObjectsReloadAtOnceThePlayerAndThePresidentATenthLater) {
    const TouchCase& c = GetParam();
    add_level_manager();
    build(R"({"name": "Toucher", "tag": ")" + std::string(c.tag) + R"("}, {"template": "Enemies/Zombie"})");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    zombie.on_collision_enter(touch(object("Toucher")));
    // Set at once for all three tags, even where the reload itself comes later.
    EXPECT_TRUE(zombie.restarting);
    if (c.no_reload_until < 0) {
        EXPECT_TRUE(reloading()) << c.tag;
        // The attack checks at the end belong to the delayed restart, so an immediate reload is
        // done here.
        return;
    }
    EXPECT_FALSE(reloading()) << c.tag;
    step(c.no_reload_until);
    EXPECT_FALSE(reloading()) << c.tag;
    // Adds up to 0.12 s since the touch, so the reload has to fall between 0.08 and 0.12 s.
    step(c.reload_by - c.no_reload_until);
    EXPECT_TRUE(reloading()) << c.tag;
    // The attack shows (outline) but a restarting zombie puts up no countdown.
    EXPECT_TRUE(zombie.attacking);
    EXPECT_TRUE(zombie.hfEffect);
    EXPECT_FALSE(zombie.countdown);
}

INSTANTIATE_TEST_SUITE_P(Tags, ZombieTouch,
                         ::testing::Values(TouchCase{"RestartObject", -1, 0}, TouchCase{"Player", 0.08, 0.12},
                                           TouchCase{"VIP", 0.08, 0.12}),
                         [](const auto& p) { return case_name(p.param.tag); });

TEST_F(ZombieLevel, TouchingThePlayerDuringTheStartDelayStillReloads) {
    add_level_manager();
    build(R"({"name": "Player", "tag": "Player"},
             {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "delayedStartInSeconds": 5}]})");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    zombie.on_collision_enter(touch(object("Player")));
    // The touch happens at 0.1 s of a 5 s delay, so the reload can't come from an attack that the
    // delay has let through.
    step(0.12);
    EXPECT_FALSE(zombie.attacking);  // TriggerAttack does nothing before the delay ends
    EXPECT_TRUE(reloading());
}

TEST_F(ZombieLevel, TouchingTheAircraftStartsTheAttackWithoutARestart) {
    add_level_manager();
    build(R"({"name": "AF1", "tag": "AF1"}, {"template": "Enemies/Zombie"})");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    zombie.on_collision_enter(touch(object("AF1")));
    EXPECT_TRUE(zombie.attacking);
    EXPECT_FALSE(zombie.restarting);
    // Ten times as long as a touched player would need to cause a reload.
    step(1.0);
    EXPECT_FALSE(reloading());
}

TEST_F(ZombieLevel, ARestartObjectVolumeReloadsAtOnce) {
    add_level_manager();
    build(R"({"name": "Exit", "tag": "RestartObject", "components": [{"type": "BoxCollider", "is_trigger": true}]},
             {"template": "Enemies/Zombie"})");
    step(0.1);
    // A trigger volume hands over its collider and no Collision, so this is a second way to the
    // restart, apart from on_collision_enter.
    component<ZombieAIv2>("Zombie").on_trigger_enter(component<rg::BoxCollider>("Exit"));
    EXPECT_TRUE(reloading());
}

// --- the half-second rule ---

struct HalfSecondCase {
    const char* name;
    bool attacks_critical_item;
    double kill_at;  // seconds after the attack starts; < 0: never
    bool reloads;
};

class AttacksPlayerRule : public ZombieLevel, public ::testing::WithParamInterface<HalfSecondCase> {};

TEST_P(AttacksPlayerRule, AnAttackingZombieRestartsHalfASecondLaterUnlessDead) {
    const HalfSecondCase& c = GetParam();
    // The flag makes this an attacks-player mission, and the zombie takes its attacksPlayer from
    // it, as the assertion below makes sure.
    add_level_manager(/*attacks_player_mission=*/true);
    build(std::string(R"({"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "attacksCriticalItem": )") +
          (c.attacks_critical_item ? "true" : "false") + "}]}");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    ASSERT_TRUE(zombie.attacksPlayer);  // the mission's AttacksPlayerMission
    zombie.TriggerAttack();
    if (c.kill_at >= 0) {
        step(c.kill_at);
        zombie.Kill();
    }
    // Brings the time since the attack to 0.44 s in every case: the killed zombie has already used
    // 0.2 of it, so 0.24 is left. The max turns the -1 for "never" into 0.
    step(0.44 - std::max(c.kill_at, 0.0));
    EXPECT_FALSE(reloading()) << c.name;
    // Ends at 1.04 s, well past the half second, so a reload that was called off has had every
    // chance to appear.
    step(0.6);
    EXPECT_EQ(reloading(), c.reloads) << c.name;
}

// The last case still has attacksPlayer set, so it shows that attacksCriticalItem alone is enough
// to keep the level running.
INSTANTIATE_TEST_SUITE_P(Cases, AttacksPlayerRule,
                         ::testing::Values(HalfSecondCase{"alive", false, -1, true},
                                           HalfSecondCase{"killed", false, 0.2, false},
                                           HalfSecondCase{"critical_item_attacker", true, -1, false}),
                         [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieLevel, AJumperNearTheCameraAsksForAReload) {
    add_level_manager();
    // The camera is about 6.3 m from the zombie at the origin. The reload has to come without any
    // touch or triggered attack.
    build(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 2, 6], "components": [{"type": "Camera"}]},
             {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "isJumper": true}]})");
    step(0.1);
    EXPECT_TRUE(reloading());
}

// --- the off-screen arrow ---

struct ArrowCase {
    const char* name;
    bool player_moves;
    float camera_distance;
    bool arrow;
};

class ApproachArrow : public ZombieLevel, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ApproachArrow, AZombieNearAStandingPlayerGetsItsArrow) {
    const ArrowCase& c = GetParam();
    add_level_manager(false, c.player_moves);
    build(R"({"name": "#GUI", "components": [{"type": "OffscreenIndicator"}]},
             {"name": "Camera", "tag": "MainCamera", "position": [0, 0, )" + std::to_string(c.camera_distance) +
          R"(], "components": [{"type": "Camera"}]}, {"template": "Enemies/Zombie"})");
    step(0.1);
    auto& indicators = component<rg::OffscreenIndicator>("#GUI");
    // The GUI's list and the zombie's own flag are checked separately, since both have to agree on
    // whether there is an arrow.
    EXPECT_EQ(indicators.has_indicator(object("Zombie").transform()), c.arrow) << c.name;
    EXPECT_EQ(component<ZombieAIv2>("Zombie").offscreenIndicator, c.arrow) << c.name;
}

// The zombie stands at the origin and the camera on the z axis, so the number is the distance
// itself. The limit lies somewhere between 10 and 14, and the last case repeats the near distance
// to show that a moving player gets no arrow.
INSTANTIATE_TEST_SUITE_P(Distances, ApproachArrow,
                         ::testing::Values(ArrowCase{"standing_near", false, 10, true},
                                           ArrowCase{"standing_far", false, 14, false},
                                           ArrowCase{"riding_near", true, 10, false}),
                         [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieLevel, TheAttackAddsTheArrowAndDeathRemovesIt) {
    add_level_manager();
    // The scene has no camera, so it is the attack that brings the arrow.
    build(R"({"name": "#GUI", "components": [{"type": "OffscreenIndicator"}]}, {"template": "Enemies/Zombie"})");
    step(0.1);
    auto& indicators = component<rg::OffscreenIndicator>("#GUI");
    auto& zombie = component<ZombieAIv2>("Zombie");
    zombie.TriggerAttack();
    EXPECT_TRUE(indicators.has_indicator(object("Zombie").transform()));
    zombie.Kill();
    // Death is carried out on the zombie's next frame, so the arrow is only gone after a step.
    step(0.04);
    EXPECT_FALSE(indicators.has_indicator(object("Zombie").transform()));
}

// --- the older zombie ---

TEST_F(ZombieLevel, ALegacyZombieTouchingThePlayerAttacksAndRestartsHalfASecondLater) {
    add_level_manager();
    build(R"({"name": "Player", "tag": "Player"}, {"template": "Enemies/ZombieLegacy"})");
    step(0.1);
    auto& zombie = component<ZombieAI>("Legacy Zombie");
    zombie.on_collision_enter(touch(object("Player")));
    EXPECT_TRUE(zombie.attacking);
    // The touch itself turns the zombie into a player attacker; the level wasn't set up as such a
    // mission.
    EXPECT_TRUE(zombie.attacksPlayer);
    // Checks at 0.4 and 0.6 s enclose the half second. The newer kind reloads a tenth of a second
    // after the same touch.
    step(0.4);
    EXPECT_FALSE(reloading());
    step(0.2);
    EXPECT_TRUE(reloading());
}

TEST_F(ZombieLevel, ALegacyZombieTouchingThePresidentOnlyAttacks) {
    add_level_manager();
    build(R"({"name": "President", "tag": "VIP"}, {"template": "Enemies/ZombieLegacy"})");
    step(0.1);
    auto& zombie = component<ZombieAI>("Legacy Zombie");
    zombie.on_collision_enter(touch(object("President")));
    EXPECT_TRUE(zombie.attacking);
    // Three times the half second that touching the player would take, so a late restart would be
    // seen.
    step(1.5);
    EXPECT_FALSE(reloading());
}

}  // namespace
}  // namespace game::test
