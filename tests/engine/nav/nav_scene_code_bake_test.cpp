#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics.hpp"
#include "nav_test_level.hpp"

namespace rg {
namespace {

using nav_test::distance_2d;

// A level built in code, as tools and tests do: two mesh floors (quads) with a gap between
// x = -1 and x = 1, and jump links placed as objects.
class NavCodeLevel : public ::testing::Test, public nav_test::NavFixture {
protected:
    NavCodeLevel() {
        register_physics_types(engine.types());
        add_quad_floor("West", {-5.5f, 0, 0});
        add_quad_floor("East", {5.5f, 0, 0});
    }
    /// A 9 x 8 m quad in its object's frame, the object placed at `at`.
    void add_quad_floor(const char* name, glm::vec3 at) {
        GameObject& o = engine.world().create(name);
        o.transform().set_position(at);
        o.add<MeshCollider>().set_mesh({{-4.5f, 0, -4}, {4.5f, 0, -4}, {4.5f, 0, 4}, {-4.5f, 0, 4}}, {0, 2, 1, 0, 3, 2});
    }
    NavJumpLink& add_link(glm::vec3 at, glm::vec3 end_offset, bool bidirectional) {
        GameObject& o = engine.world().create("Jump");
        o.transform().set_position(at);
        NavJumpLink& link = o.add<NavJumpLink>();
        link.end_offset = end_offset;
        link.bidirectional = bidirectional;
        link.radius = 0.6f;
        return link;
    }
    /// True if an agent walking from x = `from_x` to x = `to_x` at z = 0 took a link.
    bool crosses(float from_x, float to_x) {
        NavMeshAgent& agent = spawn({from_x, 0, 0});
        EXPECT_TRUE(agent.set_destination({to_x, 0, 0}));
        bool was_on_link = false;
        run_until([&] {
            was_on_link = was_on_link || agent.on_off_mesh_link();
            return !agent.has_path() && !agent.path_pending();
        });
        const bool arrived = distance_2d(agent.transform().position(), {to_x, 0, 0}) < 0.1f;
        engine.world().destroy(agent.game_object());
        engine.run_frame(nav_test::frame);
        return was_on_link && arrived;
    }
};

TEST_F(NavCodeLevel, LinkEndGivenAsALocalOffsetIsTakenOneWayOnly) {
    // Turned to face -X, so the local offset +Z lands on the east floor... only if the
    // rotation is applied: unrotated it would point off the level.
    NavJumpLink& link = add_link({-1.6f, 0, 0}, {0, 0, 3.2f}, false);
    link.transform().set_rotation(euler_degrees({0, 90, 0}));
    const NavBakeResult r = nav.bake_scene(NavSceneSettings{});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.link_count, 1);
    EXPECT_TRUE(crosses(-8, 8));
    EXPECT_FALSE(crosses(8, -8));
}

TEST_F(NavCodeLevel, DisabledLinksAndLinksWithoutAnEndAreLeftOut) {
    add_link({-1.6f, 0, 0}, {3.2f, 0, 0}, true).set_enabled(false);
    add_link({-1.6f, 0, 1}, {0, 0, 0}, true);  // no end: a warning
    engine.log().clear();
    const NavBakeResult r = nav.bake_scene(NavSceneSettings{});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.link_count, 0);
    EXPECT_EQ(engine.log().texts(LogLevel::warning),
              std::vector<std::string>{"NavJumpLink on 'Jump' has no end (set end or end_offset); not baked"});
    EXPECT_FALSE(crosses(-8, 8));
}

TEST_F(NavCodeLevel, LinkToAnEndObjectFollowsItUntilTheBake) {
    NavJumpLink& link = add_link({-1.6f, 0, 0}, {0, 0, 0}, true);
    GameObject& landing = engine.world().create("Landing");
    landing.transform().set_position({20, 0, 0});  // off the level for now
    link.end = landing.transform();
    landing.transform().set_position({1.6f, 0, 0});
    ASSERT_EQ(nav.bake_scene(NavSceneSettings{}).link_count, 1);
    EXPECT_TRUE(crosses(8, -8));
}

}  // namespace
}  // namespace rg
