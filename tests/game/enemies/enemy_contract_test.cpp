// The Enemy contract over both zombie kinds: each kill made through it ends the enemy's life on
// its next frame and publishes one EnemyKilled saying how, with the kind's own report rule.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/enemies/enemy.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

// A bare level is given one enemy, the enemy is killed through the Enemy interface, and a recorder
// component notes what is published on the shared LevelEvents. A kill is only requested by the
// call and takes effect on the enemy's next frame, so the tests look before and after a short
// step. The score shows that the level manager heard the same event. The main test runs over every
// pairing of zombie kind and way to kill; the remaining ones cover flame damage and how the kinds
// share the description of ZombieBase.
constexpr const char* kHeadBone = "/Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M/Neck_M/Head_M";

/// Notes every EnemyKilled.
class KillRecorder : public rg::Behaviour {
public:
    std::vector<EnemyKilled> kills;
    void awake() override {
        // Each event is copied into the list, so a test can read it long after the publishing
        // frame, and the size of the list tells how often a kill was announced.
        engine().shared<LevelEvents>().subscribe<EnemyKilled>(*this, [this](const EnemyKilled& k) { kills.push_back(k); });
    }
};

// What differs between the two kinds: the template to copy, the name of the object it makes, which
// isn't the template's own name, and whether its kills are marked as reporting to the director.
struct KindCase {
    const char* name;
    const char* templateName;
    const char* root;
    bool reportsToDirector;
};

// The order is relied on: the flame test takes the older zombie as entry 1.
constexpr KindCase kKinds[] = {
    {"ZombieAIv2", "Enemies/Zombie", "Zombie", true},
    {"ZombieAI", "Enemies/ZombieLegacy", "Legacy Zombie", false},
};

class EnemyKinds : public ZombieLevel {
public:
    // These four stay null until place() has run, so each test calls it before using them.
    KillRecorder* recorder = nullptr;
    Enemy* enemy = nullptr;
    rg::GameObject* body = nullptr;
    const KindCase* kind = nullptr;

    /// A level manager, a kill recorder, one enemy of `k` and a bullet (head 100, body 30, no spread).
    void place(const KindCase& k) {
        kind = &k;
        add_level_manager();
        recorder = &engine.world().create("Recorder").add<KillRecorder>();
        build(R"({"template": ")" + std::string(k.templateName) + R"("},
                 {"name": "Bullet", "tag": "Weapon", "position": [0, 2, -3],
                  "components": [{"type": "SphereCollider", "radius": 0.05}, {"type": "WeaponDamage"}]})");
        body = &object(k.root);
        // Fetched through the Enemy base, so the tests work on either kind without knowing its
        // class.
        enemy = body->get<Enemy>();
        ASSERT_NE(enemy, nullptr) << k.name;
        auto& bullet = component<WeaponDamage>("Bullet");
        // The damage is set after the bullet is made, so these exact values stand. With the random
        // part at 0 a body hit is exactly 30 and a head hit exactly 100.
        bullet.headDamage = 100;
        bullet.bodyDamage = 30;
        bullet.damageRandomFactor = 0;
        // Lets the enemy come to life before a test acts on it.
        step(0.1);
    }

    /// The bullet strikes the enemy's head collider `height` above the enemy's origin.
    void hit_at(float height) {
        rg::GameObject& shot = object("Bullet");
        rg::Collider* head = object(std::string(kind->root) + kHeadBone).get<rg::Collider>();
        rg::Collision c;
        c.game_object = &shot;
        c.collider = shot.get<rg::Collider>();
        c.this_collider = head;
        // The height of the contact decides what kind of hit it is. The head collider is named
        // every time, yet a contact at 3.5 m counts as a headshot and one at 1 m as a body hit.
        c.contacts.push_back({.point = {0.0f, body->transform().position().y + height, 0.0f}, .this_collider = head});
        enemy->TakeProjectileDamage(shot, *c.collider, c);
    }
};

struct KillCase {
    const char* name;
    // Takes the whole fixture, so a case can fire the bullet as well as call the enemy directly.
    std::function<void(EnemyKinds&)> kill;
    KillHow how;
    bool wasHeadshot;
    int points;
};

struct ContractCase {
    KindCase kind;
    KillCase kill;
};

class EnemyContract : public EnemyKinds, public ::testing::WithParamInterface<ContractCase> {
public:
    static void kill_by_headshot(EnemyKinds& t) { t.hit_at(3.5f); }
    static void kill_by_body_hits(EnemyKinds& t) {
        // Four hits of 30 make 120 damage, where the single head hit makes 100. All four land
        // within one frame and must still give one kill.
        for (int i = 0; i < 4; ++i) t.hit_at(1.0f);
    }
};

TEST_P(EnemyContract, AKillThroughTheContractEndsTheEnemyAndPublishesHowOnce) {
    const ContractCase& c = GetParam();
    place(c.kind);
    EXPECT_TRUE(enemy->IsAlive());

    c.kill.kill(*this);
    EXPECT_TRUE(enemy->IsAlive()) << "alive until its next frame";
    EXPECT_TRUE(recorder->kills.empty());

    step(0.04);
    EXPECT_FALSE(enemy->IsAlive());
    // Stops the test here if the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(recorder->kills.size(), 1u);
    const EnemyKilled& kill = recorder->kills.front();
    // The event names the game object and not the zombie component on it.
    EXPECT_EQ(kill.enemy, body);
    EXPECT_EQ(kill.how, c.kill.how);
    EXPECT_EQ(kill.wasHeadshot, c.kill.wasHeadshot);
    EXPECT_EQ(kill.reportsToDirector, c.kind.reportsToDirector);
    // The points are the same for both kinds, although only one of them reports to the director.
    EXPECT_EQ(score(), c.kill.points) << "the level manager pays for what it heard";

    enemy->Kill();  // a dead enemy ignores further kills
    // The step gives a second event the time to show up, since kills are only carried out on a
    // later frame.
    step(0.1);
    EXPECT_EQ(recorder->kills.size(), 1u);
    EXPECT_EQ(score(), c.kill.points);
}

const KillCase kKills[] = {
    {"Kill", [](EnemyKinds& t) { t.enemy->Kill(); }, KillHow::explosion, false, 100},
    {"KillGrenade", [](EnemyKinds& t) { t.enemy->KillGrenade(); }, KillHow::grenade, false, 100},
    {"headshot", EnemyContract::kill_by_headshot, KillHow::headshot, true, 150},
    {"body hits", EnemyContract::kill_by_body_hits, KillHow::body, false, 100},
    // The first killing blow names the kill; the headshot that made it pays the headshot points.
    {"explosion after a killing headshot",
     [](EnemyKinds& t) {
         // Both calls are made before the next frame, so the enemy still counts as alive when the
         // explosion arrives.
         EnemyContract::kill_by_headshot(t);
         t.enemy->Kill();
     },
     KillHow::headshot, true, 150},
};

// Pairs both kinds with all five kills, which makes ten cases; a new row in either table is picked
// up by itself.
std::vector<ContractCase> every_kind_and_kill() {
    std::vector<ContractCase> cases;
    for (const KindCase& k : kKinds)
        for (const KillCase& kill : kKills) cases.push_back({k, kill});
    return cases;
}

// The kind is part of the name because each kill occurs once per kind, and test names within a
// suite have to be unique.
INSTANTIATE_TEST_SUITE_P(BothKinds, EnemyContract, ::testing::ValuesIn(every_kind_and_kill()),
                         [](const auto& p) { return case_name(std::string(p.param.kind.name) + "_" + p.param.kill.name); });

TEST_F(EnemyKinds, ALegacyZombieBurnedToDeathIsKilledByFlame) {
    place(kKinds[1]);
    build(R"({"name": "Flame Thrower", "tag": "Weapon", "components": [{"type": "WeaponDamage"}]})");
    auto& flame = component<WeaponDamage>("Flame Thrower");
    flame.bodyDamage = 60;  // after the wave scaling that ran when it was made
    flame.damageRandomFactor = 0;
    auto& legacy = component<ZombieAI>("Legacy Zombie");
    // The particle hits are delivered by hand, without a particle system. Each one does the full
    // 60, so the two make 120 before the zombie's next frame.
    legacy.OnParticleCollision(&object("Flame Thrower"));
    legacy.OnParticleCollision(&object("Flame Thrower"));
    step(0.04);
    ASSERT_EQ(recorder->kills.size(), 1u);
    EXPECT_EQ(recorder->kills.front().how, KillHow::flame);
}

TEST_F(ZombieLevel, BothKindsInheritTheSharedFieldsFromOneDescription) {
    const rg::TypeInfo* base = engine.types().find("ZombieBase");
    ASSERT_NE(base, nullptr);
    for (const char* kind : {"ZombieAI", "ZombieAIv2"}) {
        const rg::TypeInfo* info = engine.types().find(kind);
        ASSERT_NE(info, nullptr) << kind;
        for (const rg::FieldInfo& field : base->fields) {
            const rg::FieldInfo* own = info->field(field.name);
            ASSERT_NE(own, nullptr) << kind << " lacks " << field.name;
            // Equal access means that the kind uses the base's own description of the field; a
            // field described a second time would carry a different one and could drift away from
            // the base.
            EXPECT_EQ(own->access, field.access) << kind << "." << field.name << " is described again";
        }
        EXPECT_NE(info->method("Kill"), nullptr) << kind;
        EXPECT_FALSE(info->required_assets.empty()) << kind << " needs the countdown template";
    }
}

TEST_F(ZombieLevel, AZombieBasePlacedAloneSaysSoAndStaysOff) {
    build(R"({"name": "Odd", "components": [{"type": "ZombieBase"}]})");
    // The warning and the switching off need the component to have run first.
    step(0.1);
    EXPECT_TRUE(logged("ZombieBase on \"Odd\" is the part ZombieAI and ZombieAIv2 share and does nothing on its own; "
                       "use one of them"));
    EXPECT_FALSE(component<ZombieBase>("Odd").enabled());
}

}  // namespace
}  // namespace game::test
