// The older zombie's own rules: flame damage from particle hits, the burning effect, the log of
// its attack-point search, and ZombieJumper filling its route.

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/messages.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

// Bone the burning effect must hang under. The first flame test uses it both as the expected
// parent and as the place where lit fires are counted.
constexpr const char* kPelvisPath = "Legacy Zombie/Group/Main/DeformationSystem/Root_M";

class LegacyFlames : public ZombieLevel {
protected:
    ZombieAI* zombie = nullptr;

    // The scene offers three particle sources that differ in one thing each: Flame Thrower has the
    // Weapon tag and a WeaponDamage, Hose has only the tag, Sprinkler has neither. The manager
    // gets its effect prefab before the first step, and that step runs before a test sends any
    // particles.
    void SetUp() override {
        GameManager& manager = add_level_manager();
        build(R"({"template": "Enemies/ZombieLegacy", "components": [{"type": "ZombieAI", "zombieScream": "sounds/zombie_groan"}]},
                 {"name": "Flames", "active": false},
                 {"name": "Flame Thrower", "tag": "Weapon", "components": [{"type": "WeaponDamage"}]},
                 {"name": "Hose", "tag": "Weapon"},
                 {"name": "Sprinkler"})");
        manager.flameDamageEffectPrefab = &object_even_inactive("Flames");
        component<WeaponDamage>("Flame Thrower").bodyDamage = 10;
        zombie = &component<ZombieAI>("Legacy Zombie");
        step(0.1);
    }

    // Compares the names of root objects without looking at their active state, which matters
    // because Flames is built inactive. Children are not searched. A missing name records a
    // failure and still returns root 0 to have a valid reference, so the world must hold at least
    // one root.
    rg::GameObject& object_even_inactive(std::string_view name) {
        for (std::size_t i = 0; i < engine.world().root_count(); ++i)
            if (engine.world().root(i).name() == name) return engine.world().root(i);
        ADD_FAILURE() << "no root " << name;
        return engine.world().root(0);
    }

    // Sends the message a particle hit would send, with the emitting object as its argument, so no
    // particle system has to run.
    void flame_from(const char* name) {
        rg::send_message(object("Legacy Zombie"), "OnParticleCollision", &object(name));
    }
};

TEST_F(LegacyFlames, EveryParticleContactBurnsAndTheFireIsLitOnce) {
    flame_from("Flame Thrower");
    flame_from("Flame Thrower");
    // Two contacts at bodyDamage 10 take 100 health down to 80.
    EXPECT_FLOAT_EQ(zombie->health, 80.0f);
    ASSERT_TRUE(zombie->flameObj);
    EXPECT_EQ(zombie->flameObj->transform().parent(), &object(kPelvisPath).transform());
    EXPECT_EQ(zombie->flameObj->transform().local_position(), glm::vec3(0.0f));
    std::size_t fires = 0;
    // Counts by exact name, so the lit copy has to keep the prefab's name. A second fire from the
    // second contact would make this 2.
    for (std::size_t i = 0; i < object(kPelvisPath).child_count(); ++i)
        if (object(kPelvisPath).child(i).name() == "Flames") ++fires;
    EXPECT_EQ(fires, 1u);
    ASSERT_TRUE(zombie->flameImpact);
    EXPECT_TRUE(zombie->flameImpact->is_playing());  // the scream
    EXPECT_EQ(zombie->flameImpact->spatial_blend, 1.0f);
}

TEST_F(LegacyFlames, FlamesWithoutDamageDataLogAndDoNothing) {
    flame_from("Hose");
    EXPECT_TRUE(logged("Weapon is missing WeaponDamage script / data"));
    EXPECT_FLOAT_EQ(zombie->health, 100.0f);
    EXPECT_FALSE(zombie->flameObj);
}

TEST_F(LegacyFlames, ParticlesOfAnythingButAWeaponAreHarmless) {
    // Without the Weapon tag the hit must be dropped before any damage data is looked for, hence
    // no missing-script log either.
    flame_from("Sprinkler");
    EXPECT_FLOAT_EQ(zombie->health, 100.0f);
    EXPECT_FALSE(logged("Weapon is missing WeaponDamage script / data"));
}

TEST_F(LegacyFlames, BurningToDeathPaysAKillAndStopsTheGroan) {
    // Ten contacts of 10 use up exactly the 100 health. The step gives the zombie frames to run
    // before its death, the score and the audio are read.
    for (int i = 0; i < 10; ++i) flame_from("Flame Thrower");
    step(0.1);
    EXPECT_FALSE(zombie->alive);
    EXPECT_EQ(score(), 100);
    ASSERT_TRUE(zombie->grownsAudio);
    EXPECT_FALSE(zombie->grownsAudio->is_playing());
}

TEST_F(ZombieLevel, TheLegacySearchLogsEachNearerAttackPoint) {
    // From the origin the children lie 9, 4 and 12 m away in list order. Far is logged as the
    // first candidate, Near because 4 beats 9, and Farther is passed over.
    build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Far", "position": [0, 0, 9]},
                                                      {"name": "Near", "position": [0, 0, 4]},
                                                      {"name": "Farther", "position": [0, 0, 12]}]},
             {"template": "Enemies/ZombieLegacy"})");
    step(0.1);
    const auto lines = engine.log().texts();
    std::vector<std::string> search;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    for (const auto& line : lines)
        if (line.rfind("waypointMostClose ", 0) == 0) search.push_back(line);
    EXPECT_EQ(search, (std::vector<std::string>{"waypointMostClose Far", "waypointMostClose Near"}));
    EXPECT_LT(glm::distance(component<ZombieAI>("Legacy Zombie").waypoint, glm::vec3(0, 0, 4)), 1e-4f);
}

TEST_F(ZombieLevel, ZombieJumperFillsTheRouteBeforeTheZombiesFirstFrame) {
    build(R"({"name": "Ledge", "tag": "JumpStart", "position": [0, 0, 5]},
             {"name": "Landing", "tag": "JumpEnd", "position": [0, 0, 10]},
             {"name": "Old1"}, {"name": "Old2"},
             {"template": "Enemies/ZombieLegacy", "id": "z", "components": [
                {"type": "ZombieAI", "attackWaypoint": "customMultiple",
                 "customWaypoints": [{"object": "Old1"}, {"object": "Old2"}]},
                {"type": "ZombieJumper", "zombieAI": {"id": "z"}, "jumpA": "JumpStart", "jumpB": "JumpEnd"}]})");
    auto& zombie = component<ZombieAI>("Legacy Zombie");
    // No frame has run yet, so the route must already be replaced when build returns. The two old
    // entries give way to two new ones rather than being added to.
    ASSERT_EQ(zombie.customWaypoints.size(), 2u);
    EXPECT_EQ(zombie.customWaypoints[0]->game_object().name(), "Ledge");
    EXPECT_EQ(zombie.customWaypoints[1]->game_object().name(), "Landing");
    step(0.1);
    EXPECT_LT(glm::distance(zombie.waypoint, glm::vec3(0, 0, 5)), 1e-4f);
}

}  // namespace
}  // namespace game::test
