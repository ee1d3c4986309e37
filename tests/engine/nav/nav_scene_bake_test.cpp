/*
 * Bakes navigation meshes from scenes written as JSON text and checks which colliders count, how
 * the scene's settings reach the bake, what is logged and when a mesh is read back from a file.
 * Each scene is registered under a stem, the one loaded last decides the mesh, and the result is
 * probed by walking an agent, casting a ray, sampling a point or counting polygons. The log runs
 * on across loads, so a test that judges a later load clears it first. The settings reader and the
 * cache folder are also checked without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/prefs/prefs.hpp"
#include "nav_scene_test_support.hpp"

namespace rg {
namespace {

using nav_test::box_object;
using nav_test::distance_2d;
using nav_test::scene_file;

// An empty object is enough to ask for a mesh with default settings; without the key a scene gets
// none.
const char* const default_navigation = R"({"navigation": {}})";

// Two floors with a 2 m gap between x = -1 and x = 1 (z in [-4, 4]). On the west floor a wall
// at x = -5 covers z in [-4, 2]; the way round it is the 2 m opening at z in [2, 4]. A jump
// link crosses the gap at z = -2. The wall is written rotated and the east floor scaled, as a
// level author places them.
std::string yard_objects() {
    // The east floor is 1 x 0.2 x 1 scaled by 9, 1 and 8, so it covers x from 1 to 10 and z from
    // -4 to 4. The wall is 6 m long in x and 1 m in z before its quarter turn, 1 m and 6 m after
    // it. A bake that ignored the turn would leave it lying along x from -8 to -2, and without the
    // scale the east floor would be 1 m square, out of the link's reach.
    return box_object("West Floor", "[-5.5, -0.1, 0]", "[9, 0.2, 8]") + ", " +
           box_object("East Floor", "[5.5, -0.1, 0]", "[1, 0.2, 1]", R"(, "scale": [9, 1, 8])") + ", " +
           box_object("Wall", "[-5, 1, -1]", "[6, 2, 1]", R"(, "rotation": [0, 90, 0])") + ", " +
           R"({"name": "Jump", "position": [-1.6, 0, -2], "components": [{"type": "NavJumpLink",
               "end": {"object": "Landing"}, "radius": 0.6}]},
              {"name": "Landing", "position": [1.6, 0, -2]})";
}

class NavSceneBake : public ::testing::Test, public nav_test::NavSceneFixture {};

TEST_F(NavSceneBake, AgentWalksRoundTheWallAndJumpsTheGapAfterTheSceneLoads) {
    load_scenes({{"yard", scene_file("Yard", default_navigation, yard_objects())}}, "yard");
    ASSERT_TRUE(nav.has_mesh());
    const auto baked = lines_starting("Navigation mesh baked");
    ASSERT_EQ(baked.size(), 1u);
    EXPECT_EQ(baked[0], "Navigation mesh baked for scene 'Yard': " + std::to_string(nav.polygon_count()) +
                            " polygons, 1 links");
    EXPECT_EQ(engine.log().count(LogLevel::error), 0u);
    EXPECT_EQ(engine.log().count(LogLevel::warning), 0u);

    NavMeshAgent& agent = spawn({-8, 0, -2});
    const glm::vec3 goal{8, 0, -2};
    ASSERT_TRUE(agent.set_destination(goal));
    bool was_on_link = false;
    float farthest_z = -100.0f;
    run_until([&] {
        was_on_link = was_on_link || agent.on_off_mesh_link();
        // Only positions west of the wall or beside it count. The start, the link and the goal all
        // lie at z = -2, so a z above 2 can come only from the opening.
        if (agent.transform().position().x < -4.0f) farthest_z = std::max(farthest_z, agent.transform().position().z);
        return !agent.has_path() && !agent.path_pending();
    });
    EXPECT_TRUE(was_on_link);
    EXPECT_GT(farthest_z, 2.0f) << "it went round the open end of the wall, not through it";
    EXPECT_FALSE(agent.path_partial());
    EXPECT_LT(distance_2d(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavSceneBake, SceneWithoutNavigationSettingsDropsTheMeshAndLogsNothing) {
    load_scenes({{"yard", scene_file("Yard", default_navigation, yard_objects())},
                 {"menu", scene_file("Menu", R"({"music": "theme"})", yard_objects())},
                 {"bare", scene_file("Bare", "", yard_objects())}},
                "yard");
    ASSERT_TRUE(nav.has_mesh());
    for (const char* stem : {"menu", "bare"}) {
        // Bakes a mesh again for each scene to drop; otherwise "bare" would follow "menu", which
        // already left none. The log is cleared after it because this load writes a line of its
        // own.
        load("yard");
        ASSERT_TRUE(nav.has_mesh());
        engine.log().clear();
        load(stem);
        EXPECT_FALSE(nav.has_mesh()) << stem;
        EXPECT_TRUE(lines_starting("Navigation").empty()) << stem;
        EXPECT_EQ(engine.log().count(LogLevel::error) + engine.log().count(LogLevel::warning), 0u) << stem;
    }
}

// Something standing across the middle of one floor, from wall to wall: if it is baked, a ray
// along the mesh from one side to the other stops at it.
struct BlockerCase {
    const char* what;
    std::string objects;
    bool blocks;
};

class NavSceneBlockers : public ::testing::TestWithParam<BlockerCase>, public nav_test::NavSceneFixture {};

TEST_P(NavSceneBlockers, OnlyEnabledStaticSolidCollidersAreBaked) {
    const BlockerCase& c = GetParam();
    const std::string floor = box_object("Floor", "[0, -0.1, 0]", "[20, 0.2, 8]");
    load_scenes({{"s", scene_file("S", default_navigation, floor + ", " + c.objects)}}, "s");
    ASSERT_TRUE(nav.has_mesh());
    // The result has a value even when nothing is struck; its hit flag tells the two apart.
    const auto hit = nav.raycast({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->hit, c.blocks);
    if (c.blocks) {
        EXPECT_LT(hit->position.x, 0.0f);
    }
    // Where the thing stands, agents walk (or not).
    EXPECT_EQ(nav.sample_position({0, 0, 0}, 0.2f).has_value(), !c.blocks);
}

const std::string slab_pos = "[0, 1, 0]";
// With 8 m in z the slab spans the whole floor, so the ray can't pass beside it.
const std::string slab_size = "[1, 2, 8]";

// For a solid collider, what decides is whether an enabled body governs it, on the same object or
// on a parent: a kinematic one keeps it out, a disabled one leaves it static and baked.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavSceneBlockers,
    ::testing::Values(
        BlockerCase{"static wall", box_object("Slab", slab_pos, slab_size), true},
        BlockerCase{"kinematic body",
                    R"({"name": "Slab", "position": [0, 1, 0], "components": [{"type": "RigidBody", "is_kinematic": true},
                        {"type": "BoxCollider", "size": [1, 2, 8]}]})",
                    false},
        BlockerCase{"collider under a body",
                    R"({"name": "Cart", "position": [0, 1, 0], "components": [{"type": "RigidBody", "is_kinematic": true}],
                        "children": [{"name": "Slab", "components": [{"type": "BoxCollider", "size": [1, 2, 8]}]}]})",
                    false},
        BlockerCase{"disabled body leaves the collider static",
                    R"({"name": "Slab", "position": [0, 1, 0], "components": [{"type": "RigidBody", "enabled": false},
                        {"type": "BoxCollider", "size": [1, 2, 8]}]})",
                    true},
        BlockerCase{"trigger", box_object("Slab", slab_pos, slab_size, "", R"(, "is_trigger": true)"), false},
        BlockerCase{"disabled collider", box_object("Slab", slab_pos, slab_size, "", R"(, "enabled": false)"), false},
        BlockerCase{"inactive object", box_object("Slab", slab_pos, slab_size, R"(, "active": false)"), false},
        BlockerCase{"static mesh wall",
                    R"({"name": "Slab", "position": [0, 0, 0], "components": [{"type": "MeshCollider",
                        "vertices": [[0, 0, -4], [0, 0, 4], [0, 3, 4], [0, 3, -4]], "indices": [0, 1, 2, 0, 2, 3]}]})",
                    true}),
    [](const ::testing::TestParamInfo<BlockerCase>& param) {
        // gtest allows only letters, digits and underscores in these names, so "static wall"
        // becomes static_wall.
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A bad value logs one error naming the scene's file and the setting's place, in the content
// loader's "file: /pointer: reason" form, and the scene bakes as with the defaults (same mesh
// as an empty "navigation" object).
struct BadSetting {
    // The whole value of the key, not just its members, so that a plain 7 can take the object's
    // place.
    const char* navigation;
    // A JSON pointer, in which "~" inside a key is written ~0 and "/" is written ~1: the key a/b~c
    // becomes a~1b~0c.
    const char* place;
    const char* reason;
};

class NavSceneBadSettings : public ::testing::TestWithParam<BadSetting>, public nav_test::NavSceneFixture {};

TEST_P(NavSceneBadSettings, OneErrorNamingFileAndPlaceThenDefaults) {
    const BadSetting& c = GetParam();
    // The bad scene's name differs from its file stem, so the error can be seen to name the file.
    // Both scenes have the same objects, so their polygon counts can be compared.
    load_scenes({{"good", scene_file("Good", default_navigation, yard_objects())},
                 {"bad", scene_file("Mission 3", std::string(R"({"navigation": )") + c.navigation + "}", yard_objects())}},
                "good");
    ASSERT_TRUE(nav.has_mesh());
    const int default_polygons = nav.polygon_count();
    engine.log().clear();
    load("bad");
    const auto errors = engine.log().texts(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("content/scenes/bad.json: ") + c.place + ": " + c.reason);
    ASSERT_TRUE(nav.has_mesh());
    EXPECT_EQ(nav.polygon_count(), default_polygons);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavSceneBadSettings,
    ::testing::Values(
        BadSetting{R"({"agent_radius": -0.4})", "/settings/navigation/agent_radius",
                   "is -0.4, must be above 0 and at most 100; using 0.4"},
        BadSetting{R"({"agent_radius": 0})", "/settings/navigation/agent_radius",
                   "is 0, must be above 0 and at most 100; using 0.4"},
        BadSetting{R"({"cell_size": "fine"})", "/settings/navigation/cell_size", "must be a number; using 0.3"},
        BadSetting{R"({"max_slope": 120})", "/settings/navigation/max_slope", "is 120, must be from 0 to 90; using 45"},
        BadSetting{R"({"agent_radus": 0.4})", "/settings/navigation/agent_radus", "unknown navigation setting; ignored"},
        BadSetting{R"({"a/b~c": 1})", "/settings/navigation/a~1b~0c", "unknown navigation setting; ignored"},
        BadSetting{R"({"cache": "yes"})", "/settings/navigation/cache", "must be true or false; not caching"},
        BadSetting{R"(7)", "/settings/navigation", "must be an object; baking with default settings"}));

TEST(NavSceneSettings, GoodValuesAreKeptAndOnlyTheBadOneTakesItsDefault) {
    const auto read = read_nav_scene_settings(
        nlohmann::json::parse(R"({"agent_radius": 0.6, "agent_height": 1.5, "max_climb": 0, "max_slope": 30,
                                  "cell_size": 0.25, "cell_height": -1, "min_region_area": 4, "cache": true})"),
        "content/scenes/yard.json");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0],
              "content/scenes/yard.json: /settings/navigation/cell_height: is -1, must be above 0 and at most 10; using 0.2");
    const NavBuildSettings& s = read.settings.build;
    EXPECT_FLOAT_EQ(s.agent_radius, 0.6f);
    EXPECT_FLOAT_EQ(s.agent_height, 1.5f);
    EXPECT_FLOAT_EQ(s.max_climb, 0.0f);
    EXPECT_FLOAT_EQ(s.max_slope_degrees, 30.0f);
    EXPECT_FLOAT_EQ(s.cell_size, 0.25f);
    // The expected default comes from the struct, while the message above spells it as 0.2, so a
    // new default means editing that text too.
    EXPECT_FLOAT_EQ(s.cell_height, NavBuildSettings{}.cell_height);
    EXPECT_FLOAT_EQ(s.min_region_area, 4.0f);
    EXPECT_TRUE(read.settings.use_cache);
}

TEST_F(NavSceneBake, SettingsReachTheBake) {
    // Wider agents are eroded further from the gap's edges: fewer walkable cells, and the
    // floor's edge moves in by the radius.
    load_scenes({{"thin", scene_file("Thin", R"({"navigation": {"agent_radius": 0.3}})", yard_objects())},
                 {"wide", scene_file("Wide", R"({"navigation": {"agent_radius": 1.5}})", yard_objects())}},
                "thin");
    ASSERT_TRUE(nav.has_mesh());
    EXPECT_TRUE(nav.sample_position({-2.0f, 0, -2}, 0.3f).has_value());
    load("wide");
    ASSERT_TRUE(nav.has_mesh());
    // The floor ends at x = -1. With radius 1.5 the mesh ends near -2.5, 0.5 m from this point and
    // out of the 0.3 m search; with radius 0.3 it reached about -1.3 and covered the point.
    EXPECT_FALSE(nav.sample_position({-2.0f, 0, -2}, 0.3f).has_value());
}

TEST_F(NavSceneBake, CachedScenesWriteOneFileAndLoadItNextTime) {
    const std::filesystem::path cache = folder.outside() / "navcache";
    // Has to come before the first load, which bakes and writes the file.
    nav.set_cache_folder(cache);
    load_scenes({{"yard", scene_file("Yard", R"({"navigation": {"cache": true}})", yard_objects())},
                 {"uncached", scene_file("Uncached", default_navigation, yard_objects())}},
                "yard");
    ASSERT_TRUE(nav.has_mesh());
    const int polygons = nav.polygon_count();
    ASSERT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), std::filesystem::directory_iterator()), 1);
    const std::filesystem::path file = std::filesystem::directory_iterator(cache)->path();
    const auto written = std::filesystem::last_write_time(file);

    engine.log().clear();
    // Puts another mesh in place, so going back to the yard can't just keep the one in memory.
    load("uncached");
    load("yard");
    EXPECT_EQ(nav.polygon_count(), polygons);
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "read back, not baked and written again";
    // The "baked" line is logged for a cached mesh too, so it can't tell the two apart; the file's
    // unchanged time does.
    EXPECT_EQ(lines_starting("Navigation mesh baked for scene 'Yard'").size(), 1u);
    EXPECT_EQ(engine.log().count(LogLevel::warning), 0u);
    EXPECT_TRUE(nav.bake_scene().from_cache);
}

TEST(NavCacheFolder, DefaultsToTheUserDataFolderBesideThePreferences) {
    nav_test::NavFixture f;
    EXPECT_TRUE(f.nav.cache_folder().empty()) << "an in-memory preference store has no folder";
    test::ContentFolder folder;
    f.engine.prefs().open(folder.outside() / "prefs.json");
    // Asked again after the preferences got a file, the default moves with them; a folder set by
    // hand then wins over it.
    EXPECT_EQ(f.nav.cache_folder(), folder.outside() / "navcache");
    f.nav.set_cache_folder(folder.outside() / "elsewhere");
    EXPECT_EQ(f.nav.cache_folder(), folder.outside() / "elsewhere");
}

}  // namespace
}  // namespace rg
