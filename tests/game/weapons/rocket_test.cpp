// Rockets: the motor's burn then the fall, the contact and proximity fuses, and the blast's
// "Kill" to everything that answers it within the radius, walls or not.

#include <string>

#include "engine/object/game_object.hpp"
#include "game/weapons/rocket.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

// std::to_string writes plain decimals, so 4.5 becomes 4.500000, which JSON accepts as a number.
std::string num(float v) { return std::to_string(v); }

class Rockets : public WeaponsFixture {
protected:
    /// A rocket at `position` pointing along +z (thrust `speed`, burn `burn` s) with a 5 m
    /// proximity sphere on its child "Fuse", and a parked blast effect "Blast".
    static std::string rocket(glm::vec3 position, float speed, float burn = 2.0f) {
        // Yields two root objects joined by a comma, with no comma at either end, so callers put
        // "," between this and the other pieces passed to build(). The body is declared without
        // gravity; a rocket with speed 0 and a long burn therefore hangs where it was placed.
        return R"({"name": "Blast", "position": [0, -200, 0]},
                  {"name": "Rocket", "position": [)" +
               num(position.x) + "," + num(position.y) + "," + num(position.z) + R"(], "components": [
                    {"type": "SphereCollider", "radius": 0.1},
                    {"type": "RigidBody", "mass": 1, "use_gravity": false},
                    {"type": "AudioSource", "play_on_awake": false},
                    {"type": "MeshRenderer", "mesh": "sphere"},
                    {"type": "Rocket", "rocketSpeed": )" +
               num(speed) + R"(, "rocketBurnTime": )" + num(burn) + R"(, "explosionFX": "sounds/explosion",
                     "explosionPrefab": {"object": "Blast"}, "explosionCollider": {"object": "Rocket/Fuse"}}],
                  "children": [{"name": "Fuse", "components": [{"type": "SphereCollider", "radius": 1, "is_trigger": true}]}]})";
    }
    static std::string ground() {
        // The box is 1 m thick and centred at y -0.5, which puts its top at y 0.
        return R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    }
    /// A static box that hears deaths, at the root or under a root named `parent`.
    static std::string receiver(const char* name, glm::vec3 p, const char* parent = nullptr) {
        // The optional parent is written without a position of its own, so `p` reads the same with
        // or without one.
        const std::string box = R"({"name": ")" + std::string(name) + R"(", "position": [)" + num(p.x) + "," + num(p.y) +
                                "," + num(p.z) + R"(], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                {"type": "DeathReceiver"}]})";
        if (!parent) return box;
        return R"({"name": ")" + std::string(parent) + R"(", "children": [)" + box + "]}";
    }
    // The lookup result is dereferenced unchecked, so this may be called only while the rocket
    // still exists. After its removal, ask live("Rocket") instead.
    Rocket& the_rocket() { return *find_including_inactive("Rocket")->get<Rocket>(); }
    int kills(const char* path) { return find_including_inactive(path)->get<DeathReceiver>()->kills; }
};

// The steps of 1.9 s and 0.2 s stop on either side of the 2 s burn, at 1.9 s and 2.1 s, so the
// motor is seen both running and spent.
TEST_F(Rockets, ARocketThatHitsNothingBurnsTwoSecondsThenFallsAndBurstsWhereItLands) {
    build(ground() + "," + rocket({0, 20, 0}, 10));
    step(1.9);
    EXPECT_TRUE(the_rocket().rocketActive);
    EXPECT_FALSE(the_rocket().detionated);
    EXPECT_GT(object("Rocket").transform().position().y, 19.9f) << "no gravity under thrust";
    step(0.2);
    EXPECT_FALSE(the_rocket().rocketActive) << "the motor stops after its burn";
    EXPECT_FALSE(the_rocket().detionated);
    // The body was built without gravity, so this loop can end on the ground only if the fall
    // begins once the motor stops. The bound of 300 frames keeps a rocket that never bursts from
    // hanging the test; a 20 m drop takes about 2 s.
    for (int i = 0; i < 300 && !the_rocket().detionated; ++i) frame();
    ASSERT_TRUE(the_rocket().detionated) << log_text();
    EXPECT_LT(object("Rocket").transform().position().y, 1.5f) << "it went off on the ground";
    EXPECT_GT(object("Rocket").transform().position().z, 10.0f) << "after flying along its nose";
    EXPECT_EQ(live("Blast"), 2) << "the blast effect appears";
    // The two children are the "Fuse" it was built with and the new blast.
    EXPECT_EQ(object("Rocket").child_count(), 2u) << "the blast is the rocket's child";
}

TEST_F(Rockets, TheSpentRocketGoesAfterItsBlastSound) {
    // Speed 0 and a 100 s burn keep the rocket still and its motor running for the whole test,
    // with nothing near it to touch, so the calls to Detonate are what set it off.
    build(rocket({0, 5, 0}, 0, 100));
    frame();
    the_rocket().Detonate();
    the_rocket().Detonate();  // a second request is ignored
    EXPECT_EQ(live("Blast"), 2);
    // The rocket has to outlive its blast for a while: it is still there after 0.1 s and gone by
    // 5.1 s.
    step(0.1);
    EXPECT_EQ(live("Rocket"), 1);
    step(5.0);
    EXPECT_EQ(live("Rocket"), 0);
}

TEST_F(Rockets, AnEnemyWithinTheRadiusOfItsPathSetsItOffInTheAirAndSceneryDoesNot) {
    // Post and walker are the same kind of box, both 3 m to the side of the path; what sets them
    // apart is that the walker sits under a root named "Enemies". With a reach of 5 m, the post
    // could act only up to about z 12.4 and the walker only from about z 15.6, so a burst beyond z
    // 14 cannot be the post's doing.
    build(rocket({0, 10, 0}, 20, 100) + "," + receiver("Post", {3, 10, 8}) + "," +
          receiver("Walker", {3, 10, 20}, "Enemies"));
    for (int i = 0; i < 500 && !the_rocket().detionated; ++i) frame();
    ASSERT_TRUE(the_rocket().detionated);
    const glm::vec3 at = object("Rocket").transform().position();
    EXPECT_GT(at.z, 14.0f) << "the post beside the path did not set it off";
    EXPECT_LT(at.z, 20.0f) << "the walker set it off before the rocket reached it";
    EXPECT_NEAR(at.y, 10.0f, 0.5f) << "in the air";
    EXPECT_GE(kills("Enemies/Walker"), 1);
}

TEST_F(Rockets, TheBlastKillsEverythingThatAnswersKillWithinItsRadiusWallsOrNot) {
    // Distances from the rocket: Near 3 m, Behind 4.5 m with the wall between at 2 m, Arm 2 m, and
    // Far 6 m, whose closest face is still 5.75 m away. The zombie's receiver has no collider of
    // its own, so it can be reached only through its arm.
    build(rocket({0, 1, 0}, 0, 100) + "," + receiver("Near", {3, 1, 0}) + "," +
          receiver("Behind", {0, 1, 4.5f}) + "," +
          R"({"name": "Wall", "position": [0, 1, 2], "components": [{"type": "BoxCollider", "size": [6, 3, 0.2]}]},)" +
          R"({"name": "Zombie", "components": [{"type": "DeathReceiver"}], "children": [)" +
          R"({"name": "Arm", "position": [-2, 1, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]},)" +
          receiver("Far", {0, 1, -6}));
    frame();
    the_rocket().Detonate();
    // Counts are read with no frame after Detonate, so the kills have to be delivered inside that
    // call. At least one is enough here; the next test pins the exact number.
    EXPECT_GE(kills("Near"), 1);
    EXPECT_GE(kills("Behind"), 1) << "behind a wall";
    EXPECT_GE(kills("Zombie"), 1) << "\"Kill\" goes up from the collider to its ancestors";
    EXPECT_EQ(kills("Far"), 0);
}

// A zombie with three hit boxes in the radius hears one "Kill", as does every receiver reached;
// one whose only collider lies outside hears none.
TEST_F(Rockets, EachObjectReachedHearsKillOnceHoweverManyOfItsCollidersAreInTheRadius) {
    // A hit box carries a collider but no receiver, so a kill it picks up can be counted only on
    // an ancestor. Its position is relative to the zombie: Head at 1.7 stands at (-2, 1.7, 0),
    // about 2.1 m from the rocket.
    auto hit_box = [](const char* name, glm::vec3 p) {
        return R"({"name": ")" + std::string(name) + R"(", "position": [)" + num(p.x) + "," + num(p.y) + "," + num(p.z) +
               R"(], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]})";
    };
    build(rocket({0, 1, 0}, 0, 100) + "," + receiver("Near", {3, 1, 0}) + "," +
          R"({"name": "Zombie", "position": [-2, 0, 0], "components": [{"type": "DeathReceiver"}], "children": [)" +
          hit_box("Head", {0, 1.7f, 0}) + "," + hit_box("Chest", {0, 1.2f, 0}) + "," + hit_box("Legs", {0, 0.5f, 0}) +
          "]}," + R"({"name": "Pen", "components": [{"type": "DeathReceiver"}], "children": [)" +
          receiver("Caged", {1, 1, 2}) + "]}," + receiver("Far", {0, 1, -6}));
    frame();
    the_rocket().Detonate();
    EXPECT_EQ(kills("Zombie"), 1) << "three hit boxes in the radius, one death";
    EXPECT_EQ(kills("Near"), 1);
    EXPECT_EQ(kills("Pen/Caged"), 1);
    // Pen has no collider, so its one kill can come only by way of Caged, which also counts one
    // for itself.
    EXPECT_EQ(kills("Pen"), 1) << "\"Kill\" still goes up to the ancestors";
    EXPECT_EQ(kills("Far"), 0);
}

}  // namespace
}  // namespace game::test
