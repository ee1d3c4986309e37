/*
 * Checks how barriers pass break requests to one shared glass pane, and how a zombie held at a
 * barrier cracks and then shatters it. Scenes are put together from JSON pieces over a flat baked
 * ground. The first tests call RequestBreak directly after a frame has let the barriers find their
 * glass. The last one lets a zombie walk in and records when the pane's listeners fire and when
 * the zombie is let go.
 */
#include <optional>


#include "enemy_world_fixture.hpp"
#include "engine/services/breakable_glass.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_ai_v2.hpp"

namespace game::test {
namespace {

/// The pane every barrier of a level breaks, and a barrier's trigger volume across the path.
constexpr const char* kGlass = R"({"name": "Pane", "tag": "BreakableGlass", "layer": "Glass",
    "position": [0, 1.5, 8], "components": [{"type": "BoxCollider", "size": [6, 3, 0.1]},
    {"type": "BreakableGlass", "crack_first": true, "shard_count": 2}]})";

// The extra text lands right after the component's type, so it must be empty or begin with a
// comma. The trigger is 0.5 m deep: a barrier at z = 8 spans 7.75 to 8.25.
std::string barrier_at(const char* name, float z, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "tag": "Barrier", "position": [0, 1.5, )" +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "is_trigger": true,
           "size": [6, 3, 0.5]}, {"type": "Barrier")" + extra + "}]}";
}

class Barriers : public EnemyWorld {
protected:
    // The box is given by centre and half extents, so its top lies at y = 0 and it reaches 30 m
    // each way, enough for the walk to z = 20.
    Barriers() {
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {30, 0.5f, 30}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(nav().bake(ground).ok);
    }
};

TEST_F(Barriers, AllBarriersShareTheFirstGlassTaggedBreakableGlass) {
    // Two objects carry the glass tag, and both barriers must settle on the one listed first.
    // North is authored as already triggered to show that its first frame resets this.
    build(std::string(kGlass) + "," + R"({"name": "Other pane", "tag": "BreakableGlass",
          "components": [{"type": "BreakableGlass"}]},)" +
          barrier_at("North", 8, R"(, "triggered": true)") + "," + barrier_at("South", -8));
    frame();
    Barrier& north = component<Barrier>("North");
    Barrier& south = component<Barrier>("South");
    auto& pane = component<rg::BreakableGlass>("Pane");
    EXPECT_EQ(north.breakable.get(), &pane);
    EXPECT_EQ(south.breakable.get(), &pane);
    EXPECT_FALSE(north.triggered);  // cleared on the first frame
    EXPECT_FLOAT_EQ(north.crackTime, 1.5f);
    EXPECT_FLOAT_EQ(north.breakTime, 3.0f);

    // One request through either barrier cracks the shared pane; the next shatters it.
    north.RequestBreak();
    EXPECT_EQ(pane.state(), rg::GlassState::cracked);
    south.RequestBreak();
    EXPECT_EQ(pane.state(), rg::GlassState::shattered);
    // A request after the pane has shattered must leave it as it is.
    north.RequestBreak();
    EXPECT_EQ(pane.state(), rg::GlassState::shattered);
}

TEST_F(Barriers, ABarrierWithoutGlassTakesBreakRequestsQuietly) {
    build(barrier_at("Lonely", 8));
    frame();
    Barrier& barrier = component<Barrier>("Lonely");
    EXPECT_FALSE(barrier.breakable);
    // The barrier holds no glass here, so the request must cope with an empty reference. The frame
    // after it would expose trouble that only shows up later.
    barrier.RequestBreak();
    frame();
}

/// A zombie walking from the origin to an attack point 20 m ahead, through a barrier at 8 m.
class ZombieAtBarrier : public Barriers {
protected:
    void build_yard() {
        build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Gate", "position": [0, 0, 20]}]},)" +
              std::string(kGlass) + "," + barrier_at("Barrier", 8) + "," +
              R"({"template": "Enemies/Zombie", "name": "Walker", "position": [0, 0, 0],
                  "components": [{"type": "Animator", "controller": "anim/zombie/Zombie"}, {"type": "ZombieAIv2", "maxSpeedVariation": 0, "speed": 2}]})");
    }
};

TEST_F(ZombieAtBarrier, TheFirstZombieInCracksTheGlassAfterOneAndAHalfSecondsAndShattersItAtThree) {
    build_yard();
    auto& pane = component<rg::BreakableGlass>("Pane");
    Barrier& barrier = component<Barrier>("Barrier");
    auto& zombie = component<ZombieAIv2>("Walker");
    // Each time stays empty until its event happens, so one that never comes fails the assert
    // below instead of reading as zero.
    std::optional<double> arrived, cracked, shattered, released;
    pane.add_cracked_listener([&] { cracked = now(); });
    pane.add_shattered_listener([&] { shattered = now(); });
    for (int i = 0; i < 2000 && !released; ++i) {
        frame();
        if (!arrived && barrier.triggered) arrived = now();
        // Not breaking is also the zombie's state before it arrives, so release counts only after
        // arrival. This relies on breakingBarrier being set by the end of the frame in which the
        // barrier is triggered.
        if (arrived && !released && !zombie.breakingBarrier) released = now();
    }
    ASSERT_TRUE(arrived) << "the zombie never reached the barrier; it stands at z = " << zombie.transform().position().z;
    ASSERT_TRUE(cracked && shattered && released);
    // Events are seen only at frame ends, so each interval may be off by one frame. Release comes
    // about 3.1 s after arrival: 3.0 to shatter, then 0.1.
    EXPECT_NEAR(*cracked - *arrived, 1.5, kFrame * 1.01);
    EXPECT_NEAR(*shattered - *arrived, 3.0, kFrame * 1.01);
    EXPECT_NEAR(*released - *shattered, 0.1, kFrame * 1.01);
    // Released, it walks on through the broken barrier toward its attack point.
    const float z_at_release = zombie.transform().position().z;
    step(2.0);
    EXPECT_GT(zombie.transform().position().z, z_at_release + 1.0f);
    EXPECT_FALSE(zombie.attacking);
}

}  // namespace
}  // namespace game::test
