/*
 * Checks the two rules that change a projectile's damage: a scale set by the wave index when the
 * object is created, and a steady loss for shotgun pellets beyond their effective range.
 * Projectiles are built from scene text so that the creation rule really runs, which means the
 * wave index has to be set beforehand. The range tests then overwrite the scaled values, so they
 * start from known numbers whatever the wave.
 */
#include <glm/vec3.hpp>

#include "enemy_world_fixture.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/messages.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game::test {
namespace {

using Gore = WeaponDamage::goreEnum;
using Kind = WeaponDamage::weaponTypeEnum;

class WeaponDamageData : public EnemyWorld {
protected:
    /// A projectile carrying WeaponDamage, created from scene text as a template copy would be.
    WeaponDamage& projectile(const char* weapon_type = "Bullet", float head = 100, float body = 60) {
        // A fresh number for each projectile, because the look-up below goes by name and one test
        // may hold several at once.
        const std::string name = "Projectile " + std::to_string(++made_);
        // The effective range is fixed at 10 m; the distances in the range tests are chosen around
        // it.
        build(R"({"name": ")" + name + R"(", "tag": "Weapon", "components": [{"type": "WeaponDamage",
                  "weaponType": ")" +
              std::string(weapon_type) + R"(", "headDamage": )" + std::to_string(head) +
              R"(, "bodyDamage": )" + std::to_string(body) + R"(, "effectiveRange": 10}]})");
        return component<WeaponDamage>(name);
    }

    int made_ = 0;

    /// A shotgun pellet that, from now on, carries exactly `body` and `head` damage and sits
    /// `distance` metres from where it left the weapon.
    WeaponDamage& pellet_at(float distance, float head, float body, const char* kind = "ShotgunShell") {
        // Damage is set after creation because the wave rule has already run by then: at wave
        // index 0, a body damage of 60 passed to the scene text would start as 69.
        WeaponDamage& d = projectile(kind);
        d.headDamage = head;
        d.bodyDamage = body;
        d.exitPoint = {0, 0, 0};
        d.transform().set_position({0, 0, distance});
        return d;
    }
};

// A wave index with the damage expected from a projectile written with 100 head and 60 body.
struct WaveCase {
    int waveIndex;
    float head;
    float body;
};

class WaveScaling : public WeaponDamageData, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveScaling, EarlyWavesHitHarderThanLaterOnes) {
    // Must come before the projectile is made, as its damage is scaled on creation and not
    // afterwards.
    EnemyWaveManager::SetWaveIndex(engine, GetParam().waveIndex);
    WeaponDamage& d = projectile("Bullet", 100, 60);
    EXPECT_NEAR(d.headDamage, GetParam().head, 1e-3f);
    EXPECT_NEAR(d.bodyDamage, GetParam().body, 1e-3f);
}

// Indices 2 and 3 sit on either side of the change from a factor of 1.15 to 1.05: 60 becomes 69,
// then 63. Index 9 shows that the factor does not sink further.
INSTANTIATE_TEST_SUITE_P(WeaponDamage, WaveScaling,
                         ::testing::Values(WaveCase{0, 115, 69}, WaveCase{1, 115, 69}, WaveCase{2, 115, 69},
                                           WaveCase{3, 105, 63}, WaveCase{4, 105, 63}, WaveCase{9, 105, 63}),
                         [](const ::testing::TestParamInfo<WaveCase>& param) {
                             // Test names may not hold spaces or punctuation, and the index keeps
                             // each one unique.
                             return "wave_index_" + std::to_string(param.param.waveIndex);
                         });

TEST_F(WeaponDamageData, TheWaveRuleAppliesOnceWhenEachCopyIsCreated) {
    EnemyWaveManager::SetWaveIndex(engine, 0);
    WeaponDamage& first = projectile("Bullet", 100, 60);
    frame();
    EnemyWaveManager::SetWaveIndex(engine, 5);
    step(1.0);
    EXPECT_NEAR(first.headDamage, 115, 1e-3f);  // not scaled again by later waves
    // A clone of an already scaled object is scaled again on creation, as pooled copies are.
    rg::GameObject& copy = rg::instantiate(first.game_object());
    // The index is 5 by now, so the clone takes the later factor on top of the first: 100 to 115,
    // then to 120.75.
    EXPECT_NEAR(copy.get<WeaponDamage>()->headDamage, 115 * 1.05f, 1e-2f);
}

// At 350 per second each frame of 0.01 s takes 3.5. Ten frames take 35, so 60 falls to 25 and 100
// to 65; six more take 21 and leave the body at 4. The next would give 0.5 and is held at 1. Head
// and body reach the floor separately, the head during the last 20 frames.
TEST_F(WeaponDamageData, ShotgunPelletPastItsRangeLoses350PerSecondDownToOne) {
    WeaponDamage& pellet = pellet_at(12.0f, 100.0f, 60.0f);
    engine.run_frames(10, 0.01);  // 0.1 s beyond range
    EXPECT_NEAR(pellet.bodyDamage, 25.0f, 1e-3f);
    EXPECT_NEAR(pellet.headDamage, 65.0f, 1e-3f);
    EXPECT_EQ(pellet.impactGoreLevel, Gore::Low);
    engine.run_frames(6, 0.01);
    EXPECT_NEAR(pellet.bodyDamage, 4.0f, 1e-3f);
    engine.run_frames(1, 0.01);  // 0.07 s after the 25: at the floor
    EXPECT_FLOAT_EQ(pellet.bodyDamage, 1.0f);
    engine.run_frames(20, 0.01);
    EXPECT_FLOAT_EQ(pellet.bodyDamage, 1.0f);
    EXPECT_NEAR(pellet.headDamage, 1.0f, 1e-6f);
}

// A plain clamp to 1 would raise the head damage of 0.5, so the floor must only stop a fall. The
// gore level still drops, as it follows the range and not the loss of damage.
TEST_F(WeaponDamageData, ValuesAtOrBelowTheFloorAreLeftAsTheyAre) {
    WeaponDamage& pellet = pellet_at(12.0f, 0.5f, 1.0f);
    step(0.5);
    EXPECT_FLOAT_EQ(pellet.headDamage, 0.5f);
    EXPECT_FLOAT_EQ(pellet.bodyDamage, 1.0f);
    EXPECT_EQ(pellet.impactGoreLevel, Gore::Low);
}

TEST_F(WeaponDamageData, PelletWithinRangeAndBulletsAtAnyRangeKeepTheirDamage) {
    WeaponDamage& near_pellet = pellet_at(10.0f, 100.0f, 60.0f);  // exactly at range is within it
    step(1.0);
    EXPECT_FLOAT_EQ(near_pellet.bodyDamage, 60.0f);
    EXPECT_EQ(near_pellet.impactGoreLevel, Gore::High);
    // At 500 m a pellet would be down to 1 within the second, so unchanged values show that the
    // loss depends on the weapon type.
    for (const char* kind : {"Bullet", "Flamethrower"}) {
        WeaponDamage& far = pellet_at(500.0f, 100.0f, 60.0f, kind);
        step(1.0);
        EXPECT_FLOAT_EQ(far.bodyDamage, 60.0f) << kind;
        EXPECT_FLOAT_EQ(far.headDamage, 100.0f) << kind;
        EXPECT_EQ(far.impactGoreLevel, Gore::High) << kind;
        engine.world().destroy(far.game_object());
        frame();
    }
}

TEST_F(WeaponDamageData, SetExitPointArrivesByNameAndMovesWhereRangeIsMeasuredFrom) {
    WeaponDamage& pellet = pellet_at(12.0f, 100.0f, 60.0f);
    EXPECT_EQ(rg::send_message(pellet.game_object(), "SetExitPoint", glm::vec3(0, 0, 5)), 1);
    EXPECT_EQ(pellet.exitPoint, glm::vec3(0, 0, 5));
    // Measured from the old exit point the pellet would be 12 m out, and a second of loss would
    // bring the body damage from 60 to 1.
    step(1.0);  // 7 m from the new exit point: within range
    EXPECT_FLOAT_EQ(pellet.bodyDamage, 60.0f);
}

}  // namespace
}  // namespace game::test
