/*
 * Rides a rig along a route of waypoints and checks its position, its facing and the arrival
 * events it raises. The fixture builds the route as child objects, puts a PathFollower on the rig
 * and records each index that the follower reports to its listener. Nothing moves until the engine
 * runs a frame, so a test sets its fields first, then runs frames and compares the result with
 * speed times scaled time. The last two tests use a bare engine, for a follower without a route
 * and for the registered type.
 */
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/rotate_towards.hpp"
#include "engine/services/services.hpp"
#include "engine/time/time.hpp"

namespace rg {
namespace {

// Frames of a quarter second at 4 m/s: one metre per frame, exact in floats.
constexpr double frame = 0.25;

struct PathFollowerTest : ::testing::Test {
    Engine engine;
    // The references below are taken from the engine while the fixture is being built, so engine
    // must stay the first member.
    World& world = engine.world();
    GameObject& route = world.create("Route");
    GameObject& rig = world.create("Rig");
    std::vector<int> arrivals;

    PathFollowerTest() { register_services_types(engine.types()); }

    /// A route of waypoints at the given positions, and a follower riding it.
    PathFollower& ride(const std::vector<glm::vec3>& points, float speed = 4.0f) {
        // The route's children are its waypoints in the order they were created, so an index into
        // points is also the index that listeners receive.
        for (std::size_t i = 0; i < points.size(); ++i)
            world.create("Waypoint" + std::to_string(i), &route).transform().set_position(points[i]);
        auto& follower = rig.add<PathFollower>();
        follower.route = &route.transform();
        follower.speed = speed;
        // The follower belongs to the fixture's own engine, so the captured fixture is there
        // whenever a frame raises an arrival.
        follower.add_listener([this](int index) { arrivals.push_back(index); });
        return follower;
    }
    glm::vec3 rig_position() const { return rig.transform().position(); }
};

const std::vector<glm::vec3> straight_line{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}};

void expect_near(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PathFollowerTest, RaisesEachWaypointOnceInOrderAndCurrentWaypointFollows) {
    // The rig starts well off the route, which shows that the first frame places it on waypoint 0
    // rather than travelling there.
    rig.transform().set_position({5, 5, 5});
    auto& follower = ride(straight_line);
    EXPECT_EQ(follower.current_waypoint(), -1);

    engine.run_frame(frame);  // placed on waypoint 0, then one metre on
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
    EXPECT_EQ(follower.current_waypoint(), 0);
    expect_near(rig_position(), {0, 0, 1});

    engine.run_frame(frame);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
    EXPECT_EQ(follower.current_waypoint(), 1);
    expect_near(rig_position(), {0, 0, 2});

    // Ten metres of travel with four metres left: the ride has to stop on the last waypoint, and
    // no index may be raised twice.
    engine.run_frames(10, frame);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(follower.current_waypoint(), 3);
    EXPECT_TRUE(follower.is_finished());
    expect_near(rig_position(), {0, 0, 6});
}

TEST_F(PathFollowerTest, ArrivalAtTheLastWaypointEndsTheRide) {
    auto& follower = ride(straight_line);
    // Five metres of a six metre route, so the next frame is the one that arrives.
    engine.run_frames(5, frame);
    EXPECT_FALSE(follower.is_finished());
    engine.run_frame(frame);
    EXPECT_TRUE(follower.is_finished());
    engine.run_frames(5, frame);
    expect_near(rig_position(), {0, 0, 6});
    EXPECT_EQ(arrivals.size(), 4u);
}

TEST_F(PathFollowerTest, HaltsWhenPausedAndGoesOnWhenResumed) {
    auto& follower = ride(straight_line);
    engine.run_frame(frame);
    follower.pause();
    EXPECT_TRUE(follower.is_paused());
    // Two seconds pass while paused. Had they been saved up, the first frame after resuming would
    // jump to the end instead of moving one metre.
    engine.run_frames(8, frame);
    expect_near(rig_position(), {0, 0, 1});
    EXPECT_EQ(arrivals, (std::vector<int>{0}));

    follower.resume();
    EXPECT_FALSE(follower.is_paused());
    engine.run_frame(frame);
    expect_near(rig_position(), {0, 0, 2});
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
}

TEST_F(PathFollowerTest, TimeScaleZeroHaltsTheRide) {
    auto& follower = ride(straight_line);
    engine.run_frame(frame);
    engine.time().set_time_scale(0.0f);
    engine.run_frames(8, frame);
    expect_near(rig_position(), {0, 0, 1});
    EXPECT_EQ(follower.current_waypoint(), 0);

    engine.time().set_time_scale(0.5f);  // half speed: half a metre per frame
    engine.run_frame(frame);
    expect_near(rig_position(), {0, 0, 1.5f});
}

TEST_F(PathFollowerTest, StartsAtTheGivenWaypointAndRaisesEventsFromThereOn) {
    auto& follower = ride(straight_line);
    // Read when the ride begins in the first frame, so setting it after the component was added is
    // early enough. The rig is put at z = 4 and moves on one metre to 5; waypoints 0 and 1 are
    // never raised.
    follower.start_waypoint = 2;
    engine.run_frame(frame);
    EXPECT_EQ(arrivals, (std::vector<int>{2}));
    EXPECT_EQ(follower.current_waypoint(), 2);
    expect_near(rig_position(), {0, 0, 5});
    engine.run_frames(4, frame);
    EXPECT_EQ(arrivals, (std::vector<int>{2, 3}));
}

TEST_F(PathFollowerTest, StartFromPlacesTheRigAtOnceAndRestartsTheRide) {
    auto& follower = ride(straight_line);
    engine.run_frames(20, frame);
    ASSERT_TRUE(follower.is_finished());
    arrivals.clear();

    // Position, current waypoint and the finished flag change inside the call, while the arrival
    // event waits for the next frame. A caller that reacts to arrivals must therefore not expect
    // one before start_from returns.
    follower.start_from(1);
    expect_near(rig_position(), {0, 0, 2});
    EXPECT_EQ(follower.current_waypoint(), 1);
    EXPECT_FALSE(follower.is_finished());
    EXPECT_TRUE(arrivals.empty()) << "the event comes with the next update";

    engine.run_frame(frame);
    EXPECT_EQ(arrivals, (std::vector<int>{1}));
    expect_near(rig_position(), {0, 0, 3});
}

TEST_F(PathFollowerTest, AStartIndexOffTheRouteIsClampedIntoIt) {
    auto& follower = ride(straight_line);
    // The route's last index is 3, so 9 becomes 3. Starting on the last waypoint raises it and
    // finishes the ride in the same frame.
    follower.start_waypoint = 9;
    engine.run_frame(frame);
    EXPECT_EQ(arrivals, (std::vector<int>{3}));
    EXPECT_TRUE(follower.is_finished());
}

TEST_F(PathFollowerTest, ALongFramePassingSeveralWaypointsRaisesEachInOrder) {
    // Waypoints half a metre apart; 30 m/s over a third of a second covers ten metres.
    std::vector<glm::vec3> close;
    for (int i = 0; i < 12; ++i) close.push_back({0, 0, 0.5f * i});
    auto& follower = ride(close, 30.0f);
    // The twelve waypoints span 5.5 metres, less than the ten covered here, so a single update has
    // to walk through the whole list without skipping an index.
    engine.run_frame(1.0 / 3.0);
    std::vector<int> expected;
    for (int i = 0; i <= 11; ++i) expected.push_back(i);
    EXPECT_EQ(arrivals, expected);
    EXPECT_EQ(follower.current_waypoint(), 11);
    EXPECT_TRUE(follower.is_finished());
}

TEST_F(PathFollowerTest, RemoveAllListenersSilencesLaterArrivals) {
    auto& follower = ride(straight_line);
    int second_listener_calls = 0;
    follower.add_listener([&](int) { ++second_listener_calls; });
    engine.run_frame(frame);
    EXPECT_EQ(second_listener_calls, 1);
    // Drops the fixture's recording listener as well as the one added here, so arrivals stays at
    // its first entry although the rig rides to the end.
    follower.remove_all_listeners();
    engine.run_frames(10, frame);
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
    EXPECT_EQ(second_listener_calls, 1);
    EXPECT_EQ(follower.current_waypoint(), 3) << "the ride goes on without listeners";
}

TEST_F(PathFollowerTest, AListenerThatPausesStopsTheRideOnThatWaypoint) {
    auto& follower = ride(straight_line, 40.0f);
    // At 40 m/s the frame covers ten metres, enough for the whole route. The pause made inside the
    // event must take effect before the rest of that distance is used, which leaves the rig
    // exactly on waypoint 1 at z = 2.
    follower.add_listener([&](int index) {
        if (index == 1) follower.pause();
    });
    engine.run_frame(frame);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
    expect_near(rig_position(), {0, 0, 2});
}

TEST_F(PathFollowerTest, TurningTowardTheTravelDirectionIsSmooth) {
    // The rig faces +Z and the route heads along +X: a 90 degree turn at 90 degrees per second.
    auto& follower = ride({{0, 0, 0}, {100, 0, 0}}, 1.0f);
    follower.turn_speed = 90.0f;
    glm::quat previous = rig.transform().rotation();
    const float dt = 0.1f;
    // Each frame may turn at most 9 degrees, so the quarter turn needs ten frames and the other
    // five must hold it without overshooting. The route is 100 metres long so that the ride does
    // not end meanwhile.
    for (int i = 0; i < 15; ++i) {
        engine.run_frame(dt);
        glm::quat now = rig.transform().rotation();
        EXPECT_LE(angle_between(previous, now), 90.0f * dt + 1e-3f) << "frame " << i;
        previous = now;
    }
    expect_near(rig.transform().forward(), {1, 0, 0});
}

TEST_F(PathFollowerTest, FacingTheWaypointsForwardTurnsTowardIt) {
    auto& follower = ride({{0, 0, 0}, {0, 0, 100}}, 1.0f);
    // Waypoint 1 is the one being approached, and its forward is the one to match. Waypoint 0
    // keeps its default facing, so using the wrong waypoint would leave the rig looking along +Z.
    route.child(1).transform().set_euler_angles({0, -90, 0});  // faces -X
    follower.face_travel_direction = false;
    follower.turn_speed = 180.0f;
    // One second at 180 degrees per second, twice what the quarter turn needs.
    engine.run_frames(10, 0.1);
    expect_near(rig.transform().forward(), {-1, 0, 0});
}

TEST_F(PathFollowerTest, OnFootStaysUprightAndBlendsHeightAlongTheLeg) {
    // A ramp: four metres along, two metres up; half way along the rig is one metre up.
    auto& follower = ride({{0, 0, 0}, {0, 2, 4}}, 4.0f);
    follower.turn_speed = 1000.0f;
    // On foot the speed counts along the ground: two metres of the four metre run are done, so the
    // height is half of the two metre rise. The forward vector stays level although the path
    // climbs.
    engine.run_frames(2, frame);
    expect_near(rig_position(), {0, 1, 2});
    expect_near(rig.transform().forward(), {0, 0, 1});
}

TEST_F(PathFollowerTest, HelicopterFlysTheFullLegAndPitchesAlongIt) {
    auto& follower = ride({{0, 0, 0}, {0, 3, 4}}, 5.0f);  // a five metre leg
    follower.mode = RideMode::helicopter;
    follower.turn_speed = 1000.0f;
    // Speed counts along the slope here. One metre of a 3-4-5 leg gives 3/5 up and 4/5 along, and
    // the pitched forward is the same unit vector. At 1000 degrees per second the turn is complete
    // within this frame.
    engine.run_frame(0.2);  // one metre along the leg
    expect_near(rig_position(), {0, 0.6f, 0.8f});
    expect_near(rig.transform().forward(), {0, 0.6f, 0.8f});
}

TEST(PathFollowerSetup, NoRouteLeavesTheRigWhereItIs) {
    Engine engine;
    register_services_types(engine.types());
    GameObject& rig = engine.world().create("Rig");
    rig.transform().set_position({1, 2, 3});
    auto& follower = rig.add<PathFollower>();
    // Without a route the ride never begins: the waypoint index stays at -1, the ride does not
    // count as finished and the position is compared exactly because nothing may touch it.
    engine.run_frames(3, 0.1);
    EXPECT_EQ(follower.current_waypoint(), -1);
    EXPECT_FALSE(follower.is_finished());
    EXPECT_EQ(rig.transform().position(), glm::vec3(1, 2, 3));
}

TEST(PathFollowerSetup, TypeIsRegisteredWithItsFields) {
    Engine engine;
    register_services_types(engine.types());
    const TypeInfo* info = engine.types().find("PathFollower");
    ASSERT_NE(info, nullptr);
    // Fields are looked up by these strings, so renaming one in the registration breaks whatever
    // refers to it by name. The method is registered as StartFrom, unlike its C++ spelling.
    for (const char* name : {"route", "speed", "turn_speed", "face_travel_direction", "mode", "start_waypoint"})
        EXPECT_NE(info->field(name), nullptr) << name;
    EXPECT_NE(info->method("StartFrom"), nullptr);
}

}  // namespace
}  // namespace rg
