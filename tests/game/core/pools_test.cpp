// The object pools: blood built at creation, bullets and impacts built per weapon, hand-outs,
// returns by timer and on impact, and recycling when a pool runs out.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/content/content_library.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/particle_system.hpp"
#include "game/core/bullet.hpp"
#include "game/core/pooled_object.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game::test {
namespace {

// Gives the manager its blood and impact templates, then follows pooled objects through their
// life. Blood pools exist as soon as the level is loaded; bullet and impact pools appear when
// BuildPoolBullets is given a bullet template. GetFreePoolObject activates the first free clone,
// and a timer or a hit parks it again, inactive under "#Pooled Objects". When no clone is free,
// the one handed out longest ago is used again with a warning. Most checks follow from comparing
// the pool size, the life span and the time stepped.
const std::string poolManager = manager_object(
    R"(, "bloodGorePrefabHigh": {"template": "Effects/BloodFX"}, "bloodGorePrefabAterial": {"template": "Effects/BloodFXArterial"},
         "dirtParticleEffectPrefab": {"template": "Effects/DirtImpact"},
         "bulletProofGlassParticleEffectPrefab": {"template": "Effects/GlassImpact"})");

// Both boxes are 1 thick and centred 5 units from the origin, so a bullet fired from there meets a
// face at z = 4.5 or z = -4.5. Apart from name and side, they differ only in layer. The text ends
// in a comma because the manager follows it.
const std::string walls =
    R"({"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
       {"name": "Glass", "layer": "Glass", "position": [0, 0, -5], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},)";

struct Pools : CoreFixture {
    void SetUp() override { load_level(walls + poolManager); }

    const rg::GameObject& bulletTemplate(const char* name = "Prefabs/Bullet") {
        // The content library owns the template and the caller only borrows it. The check is an
        // EXPECT because GoogleTest's ASSERT can be used only in functions that return void.
        rg::TemplateLookup found = scenes().content().get_template(name);
        EXPECT_TRUE(found.ok()) << found.error;
        return *found.root;
    }
    rg::GameObject* holder() { return find_including_inactive("#Pooled Objects"); }
    std::size_t warnings() const { return engine.log().count(rg::LogLevel::warning); }
    // Parked means all three: the object exists, is inactive and sits under the holder. Being
    // inactive somewhere else does not count as returned.
    bool parked(const rg::GameObject* o) { return o && !o->active_self() && o->parent() == holder(); }
    rg::GameObject* fire(const glm::vec3& from, const glm::vec3& velocity) {
        // A hand-out comes to life where it was parked and at rest, so position and velocity have
        // to be set after it, in that order of events. The result is null while no bullet pool has
        // been built.
        rg::GameObject* bullet = manager()->GetFreePoolObject(PoolObjectType::Bullet);
        if (!bullet) return nullptr;
        bullet->transform().set_position(from);
        bullet->get<rg::RigidBody>()->set_velocity(velocity);
        return bullet;
    }
    std::vector<rg::GameObject*> active_in(std::vector<rg::Ref<rg::GameObject>>& pool) {
        std::vector<rg::GameObject*> out;
        for (auto& o : pool)
            if (o && o->active_self()) out.push_back(o.get());
        return out;
    }
};

TEST_F(Pools, BloodPoolsHoldTenParkedClonesEachFromCreation) {
    ASSERT_EQ(manager()->objectPool_BloodNormal.size(), 10u);
    ASSERT_EQ(manager()->objectPool_BloodHeavy.size(), 10u);
    for (auto& o : manager()->objectPool_BloodNormal) {
        EXPECT_TRUE(parked(o.get()));
        EXPECT_EQ(o->name(), "BloodFX");
        EXPECT_FLOAT_EQ(o->get<PooledObject>()->lifeSpan, 5.0f);
    }
    EXPECT_EQ(manager()->objectPool_BloodHeavy.front()->name(), "BloodFXArterial");
}

TEST_F(Pools, BeforeAnyWeaponIsSelectedAndForShellsNothingIsHandedOut) {
    EXPECT_EQ(manager()->GetFreePoolObject(PoolObjectType::Bullet), nullptr);
    EXPECT_EQ(manager()->GetFreePoolObject(PoolObjectType::BulletFX), nullptr);
    manager()->BuildPoolBullets(bulletTemplate());
    // Building the bullet pools gives shells no pool, and a value outside the enumeration has none
    // either. Both get null without a warning, which is kept for a pool that exists and has run
    // out.
    EXPECT_EQ(manager()->GetFreePoolObject(PoolObjectType::BulletShell), nullptr);
    EXPECT_EQ(manager()->GetFreePoolObject(static_cast<PoolObjectType>(9)), nullptr);
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(Pools, AHandOutIsActiveWhereItWasParkedAndGoesBackAfterItsLifeSpan) {
    rg::GameObject* blood = manager()->GetFreePoolObject(PoolObjectType::BloodFX);
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood, manager()->objectPool_BloodNormal.front().get());
    EXPECT_TRUE(blood->active_in_hierarchy());
    // A hand-out stays under the holder, so its active state alone tells a used object from a free
    // one.
    EXPECT_EQ(blood->parent(), holder());
    // Checked at 4.9 s and 5.1 s, on either side of the 5 s life span.
    step(4.9);
    EXPECT_TRUE(blood->active_self());
    step(0.2);
    EXPECT_TRUE(parked(blood));
}

TEST_F(Pools, ElevenBloodRequestsWithinFiveSecondsReuseTheFirstWithOneWarning) {
    std::vector<rg::GameObject*> handed;
    // Requests come every 0.25 s, so the eleventh is made at 2.5 s, when the first clone still has
    // half of its 5 s left. None of the ten is free, and the oldest is taken.
    for (int i = 0; i < 11; ++i) {
        handed.push_back(manager()->GetFreePoolObject(PoolObjectType::BloodFX));
        step(0.25);
    }
    EXPECT_EQ(handed[10], handed[0]);
    for (int i = 1; i < 10; ++i) EXPECT_NE(handed[i], handed[0]);
    EXPECT_EQ(engine.log().count("Object pool [BloodFX] size is not big enough !!!"), 1u);
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(Pools, TwentyOneBulletsWithinThreeSecondsWarnOnceAndReuseTheFirst) {
    manager()->BuildPoolBullets(bulletTemplate());
    std::vector<rg::GameObject*> fired;
    for (int i = 0; i < 21; ++i) {
        // The twenty-first shot comes at about 2 s, inside the 3 s life span, with all twenty in
        // use. Each bullet starts one unit higher than the last, from 50 up, so they touch neither
        // each other nor the walls, which end at 5; a hit would park one early and free a place.
        fired.push_back(fire({0, 50 + i, 0}, {1, 0, 0}));  // high above everything
        step(0.1);
    }
    EXPECT_EQ(fired[20], fired[0]);
    EXPECT_EQ(engine.log().count("Object pool [Bullet] size is not big enough !!!"), 1u);
    EXPECT_TRUE(fired[0]->active_self()) << "recycled while in use, without being parked";
}

TEST_F(Pools, ARecycledBulletIsHandedOutAtRest) {
    manager()->BuildPoolBullets(bulletTemplate());
    rg::GameObject* first = fire({0, 50, 0}, {30, 0, 0});
    // Takes the other nineteen, so the next request has to recycle `first`.
    for (int i = 1; i < 20; ++i) fire({0, 60 + i, 0}, {1, 0, 0});
    step(0.1);
    // Makes sure that the bullet is really moving, so the zero velocity below is the work of the
    // hand-out.
    ASSERT_GT(first->get<rg::RigidBody>()->velocity().x, 1.0f);
    // Asks the pool directly, because fire() would set a velocity of its own and hide what the
    // hand-out left.
    EXPECT_EQ(manager()->GetFreePoolObject(PoolObjectType::Bullet), first);
    EXPECT_EQ(first->get<rg::RigidBody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(Pools, ABulletHittingAWallIsParkedAtOnceAndItsDirtImpactThreeSecondsLater) {
    manager()->BuildPoolBullets(bulletTemplate());
    rg::GameObject* bullet = fire({0, 0, 0}, {0, 0, 20});
    // At 20 units a second the bullet reaches the face at 4.5 after about 0.23 s, so 0.3 s is just
    // past the hit.
    step(0.3);
    EXPECT_TRUE(parked(bullet));
    std::vector<rg::GameObject*> dirt = active_in(manager()->objectPool_BulletFX);
    ASSERT_EQ(dirt.size(), 1u);
    EXPECT_TRUE(active_in(manager()->objectPool_BulletGlassFX).empty());
    EXPECT_NEAR(dirt[0]->transform().position().z, 4.5f, 0.5f) << "placed where the bullet struck";
    // A short burst may already have stopped emitting while its particles are still alive, so
    // either sign is enough.
    EXPECT_TRUE(dirt[0]->get<rg::ParticleSystem>()->is_emitting() || dirt[0]->get<rg::ParticleSystem>()->particle_count() > 0);
    // The impact appears at about 0.23 s and lasts 3 s. The checks fall at 3.1 s and 3.4 s, on
    // either side of its end.
    step(2.8);
    EXPECT_TRUE(dirt[0]->active_self());
    step(0.3);
    EXPECT_TRUE(parked(dirt[0]));
}

TEST_F(Pools, ABulletHittingGlassShowsTheGlassImpactInstead) {
    manager()->BuildPoolBullets(bulletTemplate());
    rg::GameObject* bullet = fire({0, 0, 0}, {0, 0, -20});
    step(0.3);
    EXPECT_TRUE(parked(bullet));
    // The layer of the object struck decides which impact pool is used, and exactly one of the two
    // must answer.
    EXPECT_EQ(active_in(manager()->objectPool_BulletGlassFX).size(), 1u);
    EXPECT_TRUE(active_in(manager()->objectPool_BulletFX).empty());
}

TEST_F(Pools, AnEarlyReturnDropsThePendingTimerOfThatHandOut) {
    rg::GameObject* blood = manager()->GetFreePoolObject(PoolObjectType::BloodFX);
    step(4.0);
    blood->get<PooledObject>()->EarlyDestory();
    EXPECT_TRUE(parked(blood));
    EXPECT_TRUE(blood->get<PooledObject>()->killed);
    // The returned clone is the first free one again, so the same object now has a second hand-out
    // while the timer of the first could still be pending. Its `killed` mark has to be cleared for
    // the new use.
    ASSERT_EQ(manager()->GetFreePoolObject(PoolObjectType::BloodFX), blood);
    EXPECT_FALSE(blood->get<PooledObject>()->killed);
    step(2.0);  // past the first hand-out's 5 s
    EXPECT_TRUE(blood->active_self()) << "the old timer must not cut the new hand-out short";
    // The second hand-out began at 4 s, so it ends at 9 s; this step reaches 9.1 s. The earlier
    // check at 6 s lay past the first timer's 5 s.
    step(3.1);
    EXPECT_TRUE(parked(blood));
}

TEST_F(Pools, SwitchingWeaponsRemovesBulletsInFlightAndBuildsTwentyOfTheNewTemplate) {
    manager()->BuildPoolBullets(bulletTemplate());
    // Kept as Ref and not as plain pointers, because these objects are about to be destroyed and a
    // Ref can then be asked whether its object is still there.
    rg::Ref<rg::GameObject> inFlight = fire({0, 50, 0}, {1, 0, 0});
    rg::Ref<rg::GameObject> oldImpact = manager()->objectPool_BulletFX.front();
    frame();

    // The root is called "Slug", so the names checked below tell new clones from left-over old
    // ones. The file has to be written before the template is looked up.
    write_content("Prefabs/TestSlug.json", R"({"template": "TestSlug", "root": {"name": "Slug", "tag": "Weapon",
        "components": [{"type": "RigidBody", "use_gravity": false}, {"type": "SphereCollider", "radius": 0.02}, {"type": "Bullet"}]}})");
    manager()->BuildPoolBullets(bulletTemplate("Prefabs/TestSlug"));
    // Destruction completes with the frame; only then do the two Refs turn empty.
    frame();
    EXPECT_FALSE(inFlight) << "the bullet in flight is destroyed";
    EXPECT_FALSE(oldImpact);
    // Exactly twenty in each pool: the new clones replace the old ones and are not added to them,
    // and both impact pools are rebuilt along with the bullets.
    ASSERT_EQ(manager()->objectPool_Bullets.size(), 20u);
    ASSERT_EQ(manager()->objectPool_BulletFX.size(), 20u);
    ASSERT_EQ(manager()->objectPool_BulletGlassFX.size(), 20u);
    for (auto& o : manager()->objectPool_Bullets) {
        EXPECT_EQ(o->name(), "Slug");
        EXPECT_TRUE(parked(o.get()));
        EXPECT_FLOAT_EQ(o->get<PooledObject>()->lifeSpan, 3.0f);
    }
}

/// A pool of bullets carrying 100 head and 60 body damage, built while the mission is at
/// `built_in`; then the mission moves on to `fired_in` and one bullet is handed out.
struct PoolWaveCase {
    int built_in;
    int fired_in;
    float head;  // what both the parked and the fired bullet carry
    float body;
};

class PooledBulletDamage : public Pools, public ::testing::WithParamInterface<PoolWaveCase> {};

TEST_P(PooledBulletDamage, IsScaledForTheWaveInWhichThePoolWasBuilt) {
    write_content("Prefabs/TestRound.json", R"({"template": "TestRound", "root": {"name": "Round", "tag": "Weapon",
        "components": [{"type": "RigidBody", "use_gravity": false}, {"type": "SphereCollider", "radius": 0.02},
                       {"type": "Bullet"}, {"type": "WeaponDamage", "headDamage": 100, "bodyDamage": 60}]}})");
    // Has to come before the build, since the damage is scaled while the clones are made.
    EnemyWaveManager::SetWaveIndex(engine, GetParam().built_in);
    manager()->BuildPoolBullets(bulletTemplate("Prefabs/TestRound"));
    const rg::GameObject& prototype = bulletTemplate("Prefabs/TestRound");
    // If the template were scaled too, each rebuild would scale the result of the one before: 100
    // would become 115 and then 132.25.
    EXPECT_FLOAT_EQ(prototype.get<WeaponDamage>()->headDamage, 100.0f) << "the template itself is never scaled";

    // Takes the last clone, while hand-outs start at the front, so the parked and the fired checks
    // look at different bullets.
    rg::GameObject* parked_round = manager()->objectPool_Bullets.back().get();
    ASSERT_TRUE(parked(parked_round));
    EXPECT_NEAR(parked_round->get<WeaponDamage>()->headDamage, GetParam().head, 1e-3f) << "already scaled while parked";
    EXPECT_NEAR(parked_round->get<WeaponDamage>()->bodyDamage, GetParam().body, 1e-3f);

    EnemyWaveManager::SetWaveIndex(engine, GetParam().fired_in);
    step(1.0);
    rg::GameObject* round = fire({0, 50, 0}, {1, 0, 0});
    ASSERT_NE(round, nullptr);
    // Lets the bullet's own first steps run after the hand-out. If one of them scaled the damage
    // again, it would show in the values below.
    frame();
    EXPECT_NEAR(round->get<WeaponDamage>()->headDamage, GetParam().head, 1e-3f);
    EXPECT_NEAR(round->get<WeaponDamage>()->bodyDamage, GetParam().body, 1e-3f);
    EXPECT_TRUE(round->get<Bullet>()->rb) << "its creation step took the rigid body";
}

// Waves 1 and 2 give 1.15 times the damage, so 100 and 60 become 115 and 69; waves 4 and 5 give
// 1.05 times, so 105 and 63. The first and last cases cross between the two groups: a bullet built
// in wave 1 keeps 115 in wave 4, and one built in wave 5 keeps 105 in wave 1.
INSTANTIATE_TEST_SUITE_P(Pools, PooledBulletDamage,
                         ::testing::Values(PoolWaveCase{1, 4, 115, 69}, PoolWaveCase{2, 2, 115, 69},
                                           PoolWaveCase{4, 4, 105, 63}, PoolWaveCase{5, 1, 105, 63}),
                         [](const ::testing::TestParamInfo<PoolWaveCase>& param) {
                             return "built_in_wave_" + std::to_string(param.param.built_in) + "_fired_in_wave_" +
                                    std::to_string(param.param.fired_in);
                         });

}  // namespace
}  // namespace game::test
