// How zombies are hurt and die: hits by height, explosion kills by name, the points of each
// kind of death, the kill reports, and the death processing that waits for a barrier.

#include <functional>

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/messages.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/breakable_glass.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

// Puts a zombie through hits, kills and barriers, then compares its health, score, animation and
// place in the scene with what is expected. ZombieDamage supplies the level and the helpers, and
// the fixtures for hit heights, deaths, kill reports and barriers build on it. Its hits are
// Collision objects filled in by hand and passed straight to the zombie, while BulletFlight lets
// the physics step make the contact. A blow changes health at once, but the death it causes is
// processed in a later frame, so tests step the engine before they look at alive, the score or the
// reports.
constexpr const char* kHeadPath = "Zombie/Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M/Neck_M/Head_M";

/// Hears the zombie's "ObjectDeactivated", as a wave trigger waiting for a death does.
class DeathListener : public rg::Behaviour {
public:
    int heard = 0;
    void ObjectDeactivated() { ++heard; }
    // Messages find a method by its registered name, so the string here must match the one the
    // zombie sends.
    static void describe(rg::TypeBuilder<DeathListener>& t) { t.method("ObjectDeactivated", &DeathListener::ObjectDeactivated); }
};

// The members are public, not protected as in KillReports and BarrierBreaking, because the
// DeathCase lambdas use them from outside the class.
class ZombieDamage : public ZombieLevel {
public:
    ZombieAIv2* zombie = nullptr;
    WeaponDamage* bullet = nullptr;

    /// A level manager, one zombie and one bullet (head 100, body 30, no spread).
    void SetUp() override {
        // Must come before any scene text that names "DeathListener" as a component type.
        engine.types().add<DeathListener>("DeathListener");
        add_level_manager();
        build(R"({"template": "Enemies/Zombie"},
                 {"name": "Bullet", "tag": "Weapon", "position": [0, 2, -3],
                  "components": [{"type": "SphereCollider", "radius": 0.05}, {"type": "WeaponDamage"}]})");
        zombie = &component<ZombieAIv2>("Zombie");
        bullet = &component<WeaponDamage>("Bullet");
        set_bullet(100, 30);
        // Five frames of 0.02 s, so the zombie is up and running before a test touches it.
        step(0.1);
    }

    // The spread defaults to 0 so that health after a hit is an exact number.
    void set_bullet(float head, float body, float spread = 0.0f) {
        bullet->headDamage = head;  // after the wave scaling that ran when it was made
        bullet->bodyDamage = body;
        bullet->damageRandomFactor = spread;
    }

    /// The bullet strikes the zombie's head collider at `height` above the zombie's origin.
    void hit_at(float height, const char* projectile = "Bullet") {
        rg::GameObject& shot = object(projectile);
        rg::Collider* head_collider = object(kHeadPath).get<rg::Collider>();
        // The zombie stands on the mesh rather than at y = 0, so the contact point is raised by
        // its own height.
        const float origin = zombie->transform().position().y;
        rg::Collision c;
        c.game_object = &shot;
        c.collider = shot.get<rg::Collider>();
        c.this_collider = head_collider;
        c.contacts.push_back({.point = {0.0f, origin + height, 0.0f}, .this_collider = head_collider});
        // Adding the origin and taking it away again can round a float, and the case at exactly
        // 3.3 would then fall on the wrong side of the head line. A failed ASSERT returns from
        // this helper only: the hit is not delivered, but the calling test runs on.
        ASSERT_EQ(c.contacts[0].point.y - origin, height) << "the test's height must survive the subtraction";
        zombie->on_collision_enter(c);
    }

    void headshot(float damage) {
        // Body damage stays at 30, so a hit wrongly taken as a body hit would show in the health.
        set_bullet(damage, 30);
        hit_at(3.5f);
    }
    /// Four body hits of 30.
    void body_hits_to_death() {
        // Three hits take the health from 100 to 10 and the fourth takes it below zero. No frame
        // runs between them, so all four land before the death is processed.
        for (int i = 0; i < 4; ++i) hit_at(1.0f);
    }
};

struct HitCase {
    const char* name;
    float height;
    float head_damage;
    // Also decides whether the case expects a death: zero or less means dead.
    float expected_health;
    // True only when the headshot kills; a hit on the head that leaves the zombie alive expects
    // false.
    bool headshot_kill;
    const char* animation;  // the zombie controller's state just after the hit
};

class ZombieHits : public ZombieDamage, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ZombieHits, AHitAboveTheHeadLineIsAHeadshotAndAtItABodyHit) {
    const HitCase& c = GetParam();
    set_bullet(c.head_damage, 30);
    hit_at(c.height);
    // Health and wasHeadshot are read before any frame runs, because the collision call itself
    // sets them.
    EXPECT_FLOAT_EQ(zombie->health, c.expected_health) << c.name;
    EXPECT_EQ(zombie->wasHeadshot, c.headshot_kill) << c.name;
    // Two frames, enough for the death to be processed and the animator to change state.
    step(0.04);
    EXPECT_EQ(component<rg::Animator>("Zombie").current_state_name(), c.animation) << c.name;
    const bool dead = c.expected_health <= 0;
    EXPECT_EQ(zombie->alive, !dead) << c.name;
    EXPECT_EQ(score(), dead ? (c.headshot_kill ? 150 : 100) : 0) << c.name;
    // A killing headshot takes the head off (and its collider).
    EXPECT_EQ(object("Zombie/Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M/Neck_M").transform().find("Head_M")
                  ->game_object().active_self(),
              !c.headshot_kill)
        << c.name;
}

// The first two cases sit on either side of the line: 3.31 takes the head damage, 100 - 100 = 0,
// while 3.3 itself takes the body damage, 100 - 30 = 70. The last case takes 40 head damage and
// leaves 60, which neither pays points nor sets wasHeadshot.
INSTANTIATE_TEST_SUITE_P(
    Heights, ZombieHits,
    ::testing::Values(HitCase{"just above the head line", 3.31f, 100, 0, true, "Headshot Death"},
                      HitCase{"exactly at the head line", 3.3f, 100, 70, false, "Take Hit"},
                      HitCase{"in the chest", 2.0f, 100, 70, false, "Take Hit"},
                      // A headshot that leaves the zombie standing shows nothing at all.
                      HitCase{"a headshot that does not kill", 3.5f, 40, 60, false, "Idle"}),
    [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieDamage, ABodyHitSubtractsItsDamagePlusTheSpread) {
    set_bullet(100, 30, 5);
    hit_at(1.0f);
    // The spread works both ways: damage lies between 30 - 5 and 30 + 5, so health ends between 65
    // and 75.
    EXPECT_GE(zombie->health, 65.0f);
    EXPECT_LE(zombie->health, 75.0f);
}

TEST_F(ZombieDamage, AProjectileWithoutDamageDataLogsAndDealsNothing) {
    // The stone has a collider because hit_at reads one from the projectile; only the WeaponDamage
    // is left out.
    build(R"({"name": "Stone", "tag": "Weapon", "components": [{"type": "SphereCollider"}]})");
    hit_at(1.0f, "Stone");
    EXPECT_TRUE(logged("Weapon is missing WeaponDamage script / data"));
    EXPECT_FLOAT_EQ(zombie->health, 100.0f);
}

TEST_F(ZombieDamage, EveryContactPointOfOneHitCounts) {
    rg::GameObject& shot = object("Bullet");
    rg::Collider* head = object(kHeadPath).get<rg::Collider>();
    rg::Collision c;
    c.game_object = &shot;
    c.collider = shot.get<rg::Collider>();
    const float origin = zombie->transform().position().y;
    // Both points lie below the head line, so each costs 30 and health ends at 100 - 60 = 40.
    // Counting the hit once would leave 70.
    c.contacts = {{.point = {0, origin + 1, 0}, .this_collider = head}, {.point = {0, origin + 2, 0}, .this_collider = head}};
    zombie->on_collision_enter(c);
    EXPECT_FLOAT_EQ(zombie->health, 40.0f);
}

// Through the physics step: a bullet body flying into the template's skeleton colliders.
struct FlightCase {
    const char* name;
    float aim_height;  // world metres; the zombie stands on the mesh at about 0.2
    float expected_health;
    int points;
};

// Builds its own scene instead of using ZombieDamage's, because this bullet needs a rigid body and
// a start height that changes with the case.
class BulletFlight : public ZombieLevel, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, ABulletStrikingTheSkeletonHurtsByWhereItStrikes) {
    const FlightCase& c = GetParam();
    add_level_manager();
    // Without gravity the bullet keeps its aim height all the way to the zombie.
    build(R"({"template": "Enemies/Zombie"},
             {"name": "Bullet", "tag": "Weapon", "position": [0, )" + std::to_string(c.aim_height) + R"(, -2],
              "components": [{"type": "SphereCollider", "radius": 0.05}, {"type": "RigidBody", "use_gravity": false},
                             {"type": "WeaponDamage"}]})");
    auto& damage = component<WeaponDamage>("Bullet");
    damage.headDamage = 100;
    damage.bodyDamage = 30;
    step(0.1);  // the zombie settles on the mesh
    component<rg::RigidBody>("Bullet").set_velocity({0, 0, 20});
    // At 20 m/s the bullet covers 6 m in this time, well over the 2 m to the zombie, and the
    // frames left over let a death be processed and scored.
    step(0.3);
    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_FLOAT_EQ(zombie.health, c.expected_health) << c.name;
    EXPECT_EQ(score(), c.points) << c.name;
}

// With the zombie's origin at about 0.2, an aim of 2.4 strikes about 2.2 above it, under the head
// line: one body hit leaves 70 and pays nothing.
INSTANTIATE_TEST_SUITE_P(Aims, BulletFlight, ::testing::Values(FlightCase{"belly", 2.4f, 70, 0}),
                         [](const auto& p) { return case_name(p.param.name); });

// Waits for the physics step to stop reporting a second contact, with the body's first collider
// (the pelvis), for a bullet that strikes another part of a many-collider body: the head is hit
// twice and the zombie ends at -100.
INSTANTIATE_TEST_SUITE_P(HeadAim, BulletFlight, ::testing::Values(FlightCase{"head", 3.75f, 0, 150}),
                         [](const auto& p) { return case_name(p.param.name); });

// --- points for each kind of death ---

struct DeathCase {
    const char* name;
    // Receives the fixture, so a case can use its helpers or call the zombie directly.
    std::function<void(ZombieDamage&)> kill;
    int points;
    const char* animation;
};

class ZombieDeaths : public ZombieDamage, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(ZombieDeaths, EachKindOfDeathPaysItsPointsOnce) {
    const DeathCase& c = GetParam();
    c.kill(*this);
    step(0.1);
    EXPECT_FALSE(zombie->alive) << c.name;
    EXPECT_EQ(score(), c.points) << c.name;
    EXPECT_EQ(component<rg::Animator>("Zombie").current_state_name(), c.animation) << c.name;
    EXPECT_TRUE(component<rg::Animator>("Zombie").get_bool("Killed")) << c.name;
    // A second of further frames would raise the score again if a dead zombie were processed more
    // than once.
    step(1.0);
    EXPECT_EQ(score(), c.points) << c.name;  // the death processing runs once
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ZombieDeaths,
    ::testing::Values(
        DeathCase{"headshot", [](ZombieDamage& level) { level.headshot(100); }, 150, "Headshot Death"},
        DeathCase{"body hits", [](ZombieDamage& level) { level.body_hits_to_death(); }, 100, "Death"},
        DeathCase{"Kill", [](ZombieDamage& level) { level.zombie->Kill(); }, 100, "Death"},
        DeathCase{"KillGrenade", [](ZombieDamage& level) { level.zombie->KillGrenade(); }, 100, "Grenade Death"},
        // An explosion after a headshot that did not kill still pays a plain kill.
        DeathCase{"explosion after a headshot",
                  [](ZombieDamage& level) {
                      // Leaves 60 health and wasHeadshot false, so the Kill that follows pays 100
                      // and not 150.
                      level.headshot(40);
                      level.zombie->Kill();
                  },
                  100, "Death"}),
    [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieDamage, AGrenadeKillReachesTheZombieThroughItsHeadCollider) {
    // The message starts at the head and climbs through its parents to the Zombie object, which
    // holds the script.
    EXPECT_EQ(rg::send_message_upwards(object(kHeadPath), "KillGrenade"), 1);
    EXPECT_FLOAT_EQ(zombie->health, 0.0f);
    EXPECT_TRUE(zombie->alive);  // until its next frame
    step(0.04);
    EXPECT_FALSE(zombie->alive);
    EXPECT_EQ(score(), 100);
}

TEST_F(ZombieDamage, ADeadZombieLeavesItsWaveStopsAndGoesFiveSecondsLater) {
    rg::GameObject& wave = engine.world().create("Wave");
    // Gives the zombie a parent to lose; without one the null check below would prove nothing.
    zombie->transform().set_parent(&wave.transform());
    zombie->Kill();
    step(0.04);
    EXPECT_EQ(zombie->transform().parent(), nullptr);
    EXPECT_TRUE(component<rg::NavMeshAgent>("Zombie").is_stopped());
    // The true argument takes in inactive children too, so a collider on a hidden part is checked
    // as well.
    for (rg::Collider* collider : object("Zombie").get_all_in_children<rg::Collider>(true))
        EXPECT_FALSE(collider->enabled());
    // The two steps bracket the five seconds: 4.94 s after the kill the body is still there, and
    // by 5.14 s it is gone.
    step(4.9);
    EXPECT_NE(engine.world().find("Zombie"), nullptr);
    step(0.2);
    EXPECT_EQ(engine.world().find("Zombie"), nullptr);
}

TEST_F(ZombieDamage, TheNotifiedObjectHearsOfTheDeath) {
    build(R"({"name": "Reveal", "components": [{"type": "DeathListener"}]})");
    rg::send_message(object("Zombie"), "NotifyMeOnDisable", &object("Reveal"));
    zombie->Kill();
    // Kill alone sends nothing; the listener hears when the death is processed in a later frame.
    EXPECT_EQ(component<DeathListener>("Reveal").heard, 0);
    step(0.04);
    EXPECT_EQ(component<DeathListener>("Reveal").heard, 1);
}

TEST_F(ZombieDamage, KillingAnAttackerByTheBodyRemovesItsCountdown) {
    zombie->TriggerAttack();
    // An ASSERT, because the next lines dereference the countdown.
    ASSERT_TRUE(zombie->countdown);
    EXPECT_EQ(zombie->countdown->transform().parent(), &zombie->transform());
    EXPECT_LT(glm::distance(zombie->countdown->transform().local_position(), glm::vec3(0.277f, 2.172f, 0.559f)), 1e-5f);
    body_hits_to_death();
    step(0.04);
    EXPECT_FALSE(zombie->countdown);
}

// --- kill reports ---

class KillReports : public ZombieDamage {
protected:
    EnemyWaveManager* director = nullptr;

    /// A wave director that only counts: parked on an inactive object, so it runs nothing.
    void add_counting_director() {
        rg::GameObject& parked = engine.world().create("Director");
        // Switched off before the component is added, so the director never gets an active moment
        // in which to start.
        parked.set_active(false);
        director = &parked.add<EnemyWaveManager>();
        director->enemeySpawnCount = 3;
        // Called by hand, since the parked object does not run and the zombie must still find this
        // director.
        director->BecomeStaticInstance();
    }
};

TEST_F(KillReports, WithoutAnActiveWaveTheDirectorHearsOfTheKill) {
    add_counting_director();
    zombie->Kill();
    step(0.04);
    EXPECT_EQ(director->enemeySpawnCount, 2);
}

TEST_F(KillReports, TheActiveWaveHearsOfTheKillInsteadOfTheDirector) {
    add_counting_director();
    build(R"({"name": "Active", "tag": "ActiveWave", "children": [{"name": "Wave 2", "components": [{"type": "EnemyWave"}]}]})");
    // Lets the new wave run its first frames before the test puts its own count in place.
    step(0.04);
    auto& wave = component<EnemyWave>("Active/Wave 2");
    wave.enemeySpawnCount = 5;
    zombie->Kill();
    step(0.04);
    EXPECT_EQ(wave.enemeySpawnCount, 4);
    EXPECT_EQ(director->enemeySpawnCount, 3);
}

// The tagged object alone shuts the director out: its count stays at 3 although no wave took the
// report.
TEST_F(KillReports, AnActiveWaveObjectWithoutAWaveHearsNothingAndNeitherDoesTheDirector) {
    add_counting_director();
    build(R"({"name": "Active", "tag": "ActiveWave"})");
    zombie->Kill();
    step(0.04);
    EXPECT_FALSE(zombie->alive);
    EXPECT_EQ(director->enemeySpawnCount, 3);
}

TEST_F(KillReports, ALegacyZombieWithoutAnActiveWaveReportsToNobody) {
    add_counting_director();
    build(R"({"template": "Enemies/ZombieLegacy"})");
    step(0.04);
    auto& legacy = component<ZombieAI>("Legacy Zombie");
    legacy.Kill();
    step(0.04);
    EXPECT_FALSE(legacy.alive);
    EXPECT_EQ(director->enemeySpawnCount, 3);
    // The zombie from SetUp is still alive, so these 100 points come from the legacy one: it
    // scores even though it reports to nobody.
    EXPECT_EQ(score(), 100);
}

// --- barriers ---

class BarrierBreaking : public ZombieDamage {
protected:
    Barrier* barrier = nullptr;
    void SetUp() override {
        ZombieDamage::SetUp();
        build(R"({"name": "Glass", "tag": "BreakableGlass", "components": [{"type": "BreakableGlass"}]},
                 {"name": "Gate", "tag": "Barrier", "components": [{"type": "BoxCollider", "is_trigger": true},
                                                                   {"type": "Barrier"}]})");
        step(0.04);
        barrier = &component<Barrier>("Gate");
    }
    // Hands the gate's trigger collider straight to the zombie, so the test chooses the moment of
    // arrival.
    void enter(ZombieAIv2& z) { z.on_trigger_enter(component<rg::BoxCollider>("Gate")); }
};

TEST_F(BarrierBreaking, TheFirstZombieStopsBreaksTheBarrierAndWalksOn) {
    enter(*zombie);
    EXPECT_TRUE(barrier->triggered);
    EXPECT_TRUE(zombie->breakingBarrier);
    auto& agent = component<rg::NavMeshAgent>("Zombie");
    EXPECT_TRUE(agent.is_stopped());
    // The barrier takes about 3.1 s to break: at 3.06 s the zombie is still at it, and at 3.14 s
    // it has finished and its agent moves again.
    step(3.06);
    EXPECT_TRUE(zombie->breakingBarrier);
    step(0.08);
    EXPECT_FALSE(zombie->breakingBarrier);
    EXPECT_FALSE(agent.is_stopped());
}

TEST_F(BarrierBreaking, ASecondZombieIsNotStoppedByABarrierAlreadyBeingBroken) {
    enter(*zombie);
    // The name replaces the template's own, so that look-ups can tell the two zombies apart.
    build(R"({"template": "Enemies/Zombie", "name": "Second", "position": [3, 0, 0]})");
    step(0.04);
    auto& second = component<ZombieAIv2>("Second");
    enter(second);
    EXPECT_FALSE(second.breakingBarrier);
    EXPECT_FALSE(component<rg::NavMeshAgent>("Second").is_stopped());
}

TEST_F(BarrierBreaking, DeathProcessingWaitsUntilTheBarrierRoutineEnds) {
    enter(*zombie);
    step(1.0);
    zombie->Kill();
    // The kill empties the health at once even here; only the processing that clears alive and
    // pays the points is held back.
    EXPECT_FLOAT_EQ(zombie->health, 0.0f);
    step(2.0);  // 3.0 s after arriving: still breaking
    EXPECT_TRUE(zombie->alive);
    EXPECT_EQ(score(), 0);
    step(0.2);  // the routine ended at 3.1 s
    EXPECT_FALSE(zombie->alive);
    EXPECT_EQ(score(), 100);
    // The end of the routine sets a living zombie walking again, so this makes sure that a dead
    // one stays stopped.
    EXPECT_TRUE(component<rg::NavMeshAgent>("Zombie").is_stopped());
}

}  // namespace
}  // namespace game::test
