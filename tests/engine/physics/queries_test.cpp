/*
 * Checks ray casts, sphere casts, overlaps and point lookups against two small scenes: a row of
 * four static boxes, and a kinematic body whose hit boxes sit on child objects. Each fixture
 * builds its scene in its constructor and runs one step, so tests start from a simulated world.
 * Several tests then move, add or destroy something and query without another step, which holds
 * the queries to the present state of the world and not to that of the last step.
 */
#include <algorithm>
#include <array>

#include "physics_fixture.hpp"

namespace rg::test {
namespace {

// Along +Z from the origin: a trigger at z 2, a Default wall at 4, an Enemy at 6, Glass at 8.
struct Queries : PhysicsTest {
    // The fixture base is fully built before these members, so they may already call box(). Each
    // box is 0.2 m thick, which puts the near faces at z = 1.9, 3.9, 5.9 and 7.9.
    GameObject& trigger = box("Trigger", {0, 0, 2}, {1, 1, 0.2f});
    GameObject& wall = box("Wall", {0, 0, 4}, {1, 1, 0.2f});
    GameObject& enemy = box("Enemy", {0, 0, 6}, {1, 1, 0.2f});
    GameObject& glass = box("Glass", {0, 0, 8}, {1, 1, 0.2f});
    const LayerMask enemy_bit = layer_bit(*test_layer_table().index_of("Enemy"));
    const LayerMask glass_bit = layer_bit(*test_layer_table().index_of("Glass"));

    Queries() {
        trigger.get<BoxCollider>()->set_trigger(true);
        enemy.set_layer(*test_layer_table().index_of("Enemy"));
        glass.set_layer(*test_layer_table().index_of("Glass"));
        step(1);
    }
};

struct RayCase {
    const char* name;
    LayerMask mask;
    bool include_triggers;
    const char* first_hit;  // nullptr: no hit
};

class RayMasks : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, NearestHitRespectsLayerMaskAndTriggers) {
    const RayCase& c = GetParam();
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.include_triggers);
    if (!c.first_hit) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->game_object().name(), c.first_hit);
    // Holds because the ray starts at the origin: the length of the hit point is then the distance
    // travelled.
    EXPECT_NEAR(hit->distance, glm::length(hit->point), 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << "the normal faces the ray";
}

// NotDefault drops the wall and leaves Enemy as the nearest. NoLayers asks for triggers as well,
// to show that an empty mask still wins.
INSTANTIATE_TEST_SUITE_P(Physics, RayMasks,
                         ::testing::Values(RayCase{"Everything", all_layers, false, "Wall"},
                                           RayCase{"WithTriggers", all_layers, true, "Trigger"},
                                           RayCase{"EnemiesOnly", layer_bit(8), false, "Enemy"},
                                           RayCase{"GlassOnly", layer_bit(10), false, "Glass"},
                                           RayCase{"NotDefault", ~layer_bit(0), false, "Enemy"},
                                           RayCase{"NoLayers", 0u, true, nullptr}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Queries, RayStopsAtItsMaximumDistanceAndAZeroDirectionFindsNothing) {
    auto wall_hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(wall_hit.has_value());
    // The wall's centre is at 4 and half its thickness is 0.1, so its near face is at 3.9. The 3.8
    // m ray below ends 0.1 m short of it.
    EXPECT_NEAR(wall_hit->distance, 3.9f, 0.01f);
    EXPECT_NEAR(wall_hit->point.z, 3.9f, 0.01f);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 3.8f).has_value());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100.0f).has_value());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 100.0f).has_value());
}

TEST_F(Queries, RaycastAllIsSortedByDistanceAndFiltered) {
    // The direction has length 5 on purpose: callers need not pass a unit vector.
    auto hits = physics.raycast_all({0, 0, 0}, {0, 0, 5}, 100.0f, all_layers, true);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider->game_object().name(), "Trigger");
    EXPECT_EQ(hits[1].collider->game_object().name(), "Wall");
    EXPECT_EQ(hits[2].collider->game_object().name(), "Enemy");
    EXPECT_EQ(hits[3].collider->game_object().name(), "Glass");
    auto solid = physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100.0f, enemy_bit | glass_bit);
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_LT(solid[0].distance, solid[1].distance);
}

TEST_F(Queries, OverlapSphereRespectsMasksAndTriggers) {
    // Sorts the names, so the checks do not depend on the order in which the overlap returns
    // colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->game_object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers z = 1.5 to 4.5 and so reaches both the trigger and the wall, but triggers
    // are left out unless asked for.
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 3}, 1.5f)), (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 3}, 1.5f, all_layers, true)),
              (std::vector<std::string>{"Trigger", "Wall"}));
    // From z = 3.5 to 6.5: the wall and the enemy are inside, the glass at 7.9 is not.
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 5}, 1.5f)), (std::vector<std::string>{"Enemy", "Wall"}));
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 5}, 1.5f, enemy_bit)), (std::vector<std::string>{"Enemy"}));
    EXPECT_TRUE(physics.overlap_sphere({0, 5, 5}, 1.0f).empty());
}

TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    // Passes beside the 1 m wide wall with a thin ray, but a 0.5 m sphere clips its edge.
    EXPECT_FALSE(physics.raycast({0.7f, 0, 0}, {0, 0, 1}, 100.0f, layer_bit(0)).has_value());
    // The wall's edge is at x = 0.5, 0.2 m from the sphere's path. The sphere touches it when its
    // centre is sqrt(0.5² - 0.2²) = 0.46 m before the face, at about 3.44, which is why the
    // distance is expected between 3.3 and 3.9.
    auto hit = physics.sphere_cast({0.7f, 0, 0}, 0.5f, {0, 0, 1}, 100.0f, layer_bit(0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->game_object().name(), "Wall");
    EXPECT_LT(hit->distance, 3.9f);
    EXPECT_GT(hit->distance, 3.3f);
    auto enemy_hit = physics.sphere_cast({0.7f, 0, 0}, 0.5f, {0, 0, 1}, 100.0f, glass_bit | enemy_bit);
    ASSERT_TRUE(enemy_hit.has_value());
    EXPECT_EQ(enemy_hit->collider->game_object().name(), "Enemy");
    // At x = 3 the sphere reaches only to x = 2.5, two metres clear of the boxes.
    EXPECT_FALSE(physics.sphere_cast({3, 0, 0}, 0.5f, {0, 0, 1}, 100.0f).has_value());
}

TEST_F(Queries, PointsFindTheCollidersTheyTouch) {
    // The first point lies in the wall (3.9 to 4.1), the second in the gap before the enemy, the
    // third in the glass (7.9 to 8.1). The colliders are expected in the order of the points.
    const std::array<glm::vec3, 3> points{glm::vec3(0, 0, 4.05f), glm::vec3(0, 0, 5.0f), glm::vec3(0, 0, 7.95f)};
    auto hit = physics.colliders_hit_by_points(points, 0.05f);
    ASSERT_EQ(hit.size(), 2u);
    EXPECT_EQ(hit[0]->game_object().name(), "Wall");
    EXPECT_EQ(hit[1]->game_object().name(), "Glass");
    EXPECT_TRUE(physics.colliders_hit_by_points(points, 0.05f, enemy_bit).empty());
}

TEST_F(Queries, RayHitsAMovingBodyAndReportsIt) {
    // Added after the fixture's step, with no step before the ray. The ball's near side is at z =
    // 0.7, in front of everything else.
    GameObject& target = ball("Target", {0, 0, 1}, 0.3f);
    target.get<RigidBody>()->set_use_gravity(false);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value()) << "a collider added since the last step is seen";
    EXPECT_EQ(hit->collider->game_object().name(), "Target");
    EXPECT_EQ(hit->rigidbody(), target.get<RigidBody>());
}

TEST_F(Queries, DestroyedObjectsAreSkippedAtOnce) {
    // No step follows, so the query itself has to leave the wall out. The enemy is then the
    // nearest solid box.
    world.destroy(wall);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->game_object().name(), "Enemy");
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

// A zombie: one kinematic body with a torso and a head collider on child objects.
struct HitBoxes : PhysicsTest {
    GameObject& zombie = world.create("Zombie");
    GameObject& torso = box("Torso", {0, 1, 5}, {0.6f, 1, 0.4f}, &zombie);
    GameObject& head = world.create("Head", &zombie);

    HitBoxes() {
        zombie.transform().set_position({0, 0, 5});
        // The torso was placed while the zombie still stood at the origin, and moving the parent
        // carried it along. It is therefore set again here, in world coordinates.
        torso.transform().set_position({0, 1, 5});
        head.transform().set_position({0, 1.75f, 5});
        head.add<SphereCollider>().set_radius(0.2f);
        zombie.add<RigidBody>().set_kinematic(true);
        zombie.set_layer(8);
        step(1);
    }
};

TEST_F(HitBoxes, RayNamesTheChildColliderItHit) {
    auto to_head = physics.raycast({0, 1.75f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(to_head.has_value());
    EXPECT_EQ(to_head->collider, head.get<SphereCollider>());
    EXPECT_EQ(to_head->rigidbody(), zombie.get<RigidBody>());
    auto to_torso = physics.raycast({0, 1, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(to_torso.has_value());
    EXPECT_EQ(to_torso->collider, torso.get<BoxCollider>());
    // The sphere covers y = 0.9 to 1.9 and touches the torso (up to 1.5) and the head (from 1.55).
    // Both are listed although they belong to one body.
    auto all = physics.overlap_sphere({0, 1.4f, 5}, 0.5f);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(HitBoxes, ChildCollidersFollowTheBodyWhenItMoves) {
    // move_position goes through the body, not the transform, so the step below carries it out
    // before the rays are cast.
    zombie.get<RigidBody>()->move_position({3, 0, 5});
    step(1);
    auto hit = physics.raycast({3, 1.75f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, head.get<SphereCollider>());
    EXPECT_FALSE(physics.raycast({0, 1.75f, 0}, {0, 0, 1}, 20.0f).has_value());
}

TEST_F(HitBoxes, AnimatedChildCollidersOfAKinematicBodyFollowTheirBones) {
    head.transform().set_position({0.5f, 1.6f, 5});  // the head sways, the body stays
    step(1);
    auto hit = physics.raycast({0.5f, 1.6f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, head.get<SphereCollider>());
    // At y = 1.85 the ray would have met the head in its old place (1.55 to 1.95). It passes above
    // the torso, so a hit could only come from a stale head.
    EXPECT_FALSE(physics.raycast({0, 1.85f, 0}, {0, 0, 1}, 20.0f).has_value());
}

struct MovedBoneCase {
    const char* name;
    const char* bone;    // "Head" or "Torso", moved by its animation; the body stays
    glm::vec3 moved_to;  // world
    float aim_x, aim_y;  // a shot along +z at the bone where it is now
    // The old spot must be clear of the moved bone and of the other one, or the shot would meet
    // something for the wrong reason. The swayed head now starts at x = 0.3 and the leant torso
    // ends at x = -0.3, so both shots at x = 0 pass.
    float old_x, old_y;  // a shot at where it was, which now meets nothing
};

class MovedBones : public HitBoxes, public ::testing::WithParamInterface<MovedBoneCase> {};

// No step in between: every kind of query reads the hit boxes where the bones are now.
TEST_P(MovedBones, QueriesRightAfterABoneMovedFindItsHitBoxWhereTheBoneIsNow) {
    const MovedBoneCase& c = GetParam();
    GameObject& bone = std::string(c.bone) == "Head" ? head : torso;
    // Asking for the base class finds the head's sphere and the torso's box alike.
    Collider* hit_box = bone.get<Collider>();
    bone.transform().set_position(c.moved_to);

    auto hit = physics.raycast({c.aim_x, c.aim_y, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->collider, hit_box) << c.name;
    EXPECT_EQ(hit->rigidbody(), zombie.get<RigidBody>());
    EXPECT_FALSE(physics.raycast({c.old_x, c.old_y, 0}, {0, 0, 1}, 20.0f).has_value()) << c.name;
    auto swept = physics.sphere_cast({c.aim_x, c.aim_y, 0}, 0.05f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(swept.has_value()) << c.name;
    EXPECT_EQ(swept->collider, hit_box) << c.name;
    // Compares the whole list, so the hit box must be found once and without its neighbour.
    EXPECT_EQ(physics.overlap_sphere(c.moved_to, 0.05f), std::vector<Collider*>{hit_box}) << c.name;
    EXPECT_TRUE(physics.overlap_sphere({c.old_x, c.old_y, 5}, 0.05f).empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedBones,
                         ::testing::Values(MovedBoneCase{"head_swayed_right", "Head", {0.5f, 1.6f, 5}, 0.5f, 1.6f, 0, 1.75f},
                                           MovedBoneCase{"torso_leant_left", "Torso", {-0.6f, 1, 5}, -0.6f, 1, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HitBoxes, ABodyMovedSinceTheStepIsQueriedWhereItsTransformIs) {
    zombie.transform().set_position({0.1f, 0, 5});  // a step's walk, no step yet
    // Moving the zombie has already shifted the head to x = 0.1. This sets it in world space, so
    // both the body's move and the bone's own must be taken into account.
    head.transform().set_position({0.6f, 1.75f, 5});
    auto hit = physics.raycast({0.6f, 1.75f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, head.get<SphereCollider>());
    // The body reports the transform's new position although no step has run.
    EXPECT_NEAR(zombie.get<RigidBody>()->position().x, 0.1f, 1e-5f);
}

TEST_F(HitBoxes, ColliderAddedLaterJoinsTheBodyAndRemovingTheBodyLeavesStaticColliders) {
    GameObject& arm = box("Arm", {0.5f, 1.2f, 5}, {0.2f, 0.6f, 0.2f}, &zombie);
    EXPECT_EQ(arm.get<BoxCollider>()->attached_rigidbody(), zombie.get<RigidBody>());
    // Three colliders on one body count as a single simulated object.
    EXPECT_EQ(physics.simulated_object_count(), 1u);
    // Destroys just the RigidBody component. The zombie and its children stay, and after the step
    // each collider stands on its own, which raises the count from 1 to 3.
    world.destroy(*zombie.get<RigidBody>());
    step(1);
    EXPECT_EQ(arm.get<BoxCollider>()->attached_rigidbody(), nullptr);
    EXPECT_EQ(physics.simulated_object_count(), 3u) << "three static colliders now";
    auto hit = physics.raycast({0, 1.75f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, head.get<SphereCollider>());
}

}  // namespace
}  // namespace rg::test
