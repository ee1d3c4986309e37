/*
 * Flies an object that carries a TrailRenderer and checks which points the trail records, how they
 * age and when they drop out. Each frame moves the object first and then steps the engine, so a
 * point is recorded at the new position. The numbers rest on a frame of 0.02 s and a trail time of
 * 0.1 s.
 */
#include "effects_fixture.hpp"

namespace rg::test {
namespace {

struct Trails : EffectsTest {
    GameObject& bullet = world.create("Tracer");
    // Needs bullet to exist already, so it must stay declared after it.
    TrailRenderer& trail = bullet.add<TrailRenderer>();

    Trails() {
        trail.time = 0.1f;
        trail.min_vertex_distance = 0.5f;
    }
    /// Moves the object by `offset` each frame for `frames` frames.
    void fly(glm::vec3 offset, int frames) {
        for (int i = 0; i < frames; ++i) {
            bullet.transform().translate(offset);
            step();
        }
    }
};

TEST_F(Trails, PointsAgeOutAfterTheTrailTime) {
    fly({1, 0, 0}, 1);
    ASSERT_EQ(trail.points().size(), 1u);
    EXPECT_EQ(trail.points()[0].position, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(trail.points()[0].age, 0.0f);
    // Four points now have ages 0.06, 0.04, 0.02 and 0.
    fly({1, 0, 0}, 3);
    ASSERT_EQ(trail.points().size(), 4u);
    EXPECT_NEAR(trail.points()[0].age, 0.06f, 1e-5f) << "oldest first";
    fly({1, 0, 0}, 10);
    EXPECT_EQ(trail.points().size(), 5u) << "0.1 s at 0.02 s a frame keeps five points";
    EXPECT_EQ(trail.points().back().position, glm::vec3(14, 0, 0));
    for (const TrailPoint& p : trail.points()) EXPECT_LT(p.age, trail.time);
}

// The points fall at x = 0.2, 0.8, 1.4 and 2.0, since three moves of 0.2 m are the first to reach
// 0.5 m.
TEST_F(Trails, PointsCloserThanTheMinimumDistanceAreNotRecorded) {
    trail.time = 10.0f;
    fly({0.2f, 0, 0}, 10);  // 2 m in 0.2 m moves: a point at least every 0.5 m
    ASSERT_EQ(trail.points().size(), 4u);
    for (std::size_t i = 1; i < trail.points().size(); ++i)
        EXPECT_GE(glm::distance(trail.points()[i].position, trail.points()[i - 1].position), 0.5f - 1e-4f);
}

TEST_F(Trails, StoppedEmittingTrailRunsOutAndClearEmptiesIt) {
    fly({1, 0, 0}, 3);
    trail.emitting = false;
    // The ages are now 0.08, 0.06 and 0.04, all still under 0.1.
    fly({1, 0, 0}, 2);
    EXPECT_EQ(trail.points().size(), 3u) << "no new points";
    fly({1, 0, 0}, 5);
    EXPECT_TRUE(trail.points().empty());
    trail.emitting = true;
    fly({1, 0, 0}, 3);
    trail.clear();
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(Trails, PausedGameAgesNothing) {
    fly({1, 0, 0}, 2);
    engine.time().set_time_scale(0.0f);
    // At normal speed these 20 frames would last 0.4 s and empty the trail.
    step(20);
    ASSERT_EQ(trail.points().size(), 2u);
    EXPECT_NEAR(trail.points()[0].age, 0.02f, 1e-5f);
}

TEST_F(Trails, WidthAndColourBlendFromStartToEnd) {
    trail.width_start = 2.0f;
    trail.width_end = 0.0f;
    trail.colour_start = Color{1, 1, 1, 1};
    trail.colour_end = Color{1, 0, 0, 0};
    EXPECT_FLOAT_EQ(trail.width_at(0.0f), 2.0f);
    // The argument is an age in seconds: 0.05 of 0.1 is halfway, and ages past the trail time give
    // the end value.
    EXPECT_FLOAT_EQ(trail.width_at(0.05f), 1.0f);
    EXPECT_FLOAT_EQ(trail.width_at(5.0f), 0.0f);
    EXPECT_FLOAT_EQ(trail.colour_at(0.05f).g, 0.5f);
    EXPECT_FLOAT_EQ(trail.colour_at(0.05f).a, 0.5f);
}

}  // namespace
}  // namespace rg::test
