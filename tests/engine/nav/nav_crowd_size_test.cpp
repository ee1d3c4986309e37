// The crowd's size from the scene's "navigation" settings, and the one warning of an agent
// left out of a full crowd.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav_scene_test_support.hpp"

namespace rg {
namespace {

using nav_test::box_object;
using nav_test::distance_2d;
using nav_test::scene_file;

// ---- reading the settings ----

struct CrowdValue {
    const char* navigation;
    NavCrowdSettings expected;
    const char* error;  // the whole message, "" for none
};

class NavCrowdSettingsRead : public ::testing::TestWithParam<CrowdValue> {};

// Calls the reader directly, with no engine or scene. Both settings are compared in each case, so
// a bad one must fall back alone: {"max_agent_radius": 0, "max_agents": 5} gives the default
// radius 2 but keeps the 5 agents.
TEST_P(NavCrowdSettingsRead, GoodValuesAreTakenAndBadOnesSayWhatAndWhereAndTakeTheDefault) {
    const CrowdValue& c = GetParam();
    const NavSceneSettingsRead read = read_nav_scene_settings(nlohmann::json::parse(c.navigation), "content/scenes/yard.json");
    EXPECT_EQ(read.settings.crowd.max_agents, c.expected.max_agents);
    EXPECT_FLOAT_EQ(read.settings.crowd.max_agent_radius, c.expected.max_agent_radius);
    if (*c.error) {
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0], c.error);
    } else {
        // The message after << is evaluated only when the check fails, and then there is an
        // errors[0] to read.
        EXPECT_TRUE(read.errors.empty()) << read.errors[0];
    }
}

// The limits themselves pass and their neighbours don't: 1 and 8192 against 0 and 8193, radius 10
// against 10.5. 2048.0 counts as a whole number although it is written with a point; 2.5 doesn't.
// 18446744073709551615 is the largest unsigned 64-bit value: it must be refused and printed in
// full, not wrapped to -1 on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavCrowdSettingsRead,
    ::testing::Values(
        CrowdValue{R"({})", {1024, 2.0f}, ""},
        CrowdValue{R"({"max_agents": 3})", {3, 2.0f}, ""},
        CrowdValue{R"({"max_agents": 1})", {1, 2.0f}, ""},
        CrowdValue{R"({"max_agents": 8192})", {8192, 2.0f}, ""},
        CrowdValue{R"({"max_agents": 2048.0})", {2048, 2.0f}, ""},
        CrowdValue{R"({"max_agent_radius": 0.5, "max_agents": 2000})", {2000, 0.5f}, ""},
        CrowdValue{R"({"max_agent_radius": 10})", {1024, 10.0f}, ""},
        CrowdValue{R"({"max_agents": 0})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: is 0, must be a whole number from 1 to 8192; using 1024"},
        CrowdValue{R"({"max_agents": -5})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: is -5, must be a whole number from 1 to 8192; using 1024"},
        CrowdValue{R"({"max_agents": 8193})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: is 8193, must be a whole number from 1 to 8192; using 1024"},
        CrowdValue{R"({"max_agents": 2.5})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: is 2.5, must be a whole number from 1 to 8192; using 1024"},
        CrowdValue{R"({"max_agents": 18446744073709551615})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: is 18446744073709551615, must be a whole number from 1 to 8192; using 1024"},
        CrowdValue{R"({"max_agents": "lots"})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agents: must be a number; using 1024"},
        CrowdValue{R"({"max_agent_radius": 0, "max_agents": 5})", {5, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agent_radius: is 0, must be above 0 and at most 10; using 2"},
        CrowdValue{R"({"max_agent_radius": 10.5})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agent_radius: is 10.5, must be above 0 and at most 10; using 2"},
        CrowdValue{R"({"max_agent_radius": true})", {1024, 2.0f},
                   "content/scenes/yard.json: /settings/navigation/max_agent_radius: must be a number; using 2"}));

// ---- a scene's crowd ----

// A 20 x 20 m floor and five agents in a row along its south side, named in file order.
const char* const agent_names[] = {"Ann", "Bob", "Cid", "Dot", "Eve"};

// Gives the objects joined by commas without enclosing brackets, so a caller can append more, as
// the Ogre scene does. The agents stand at x = -4 + 2 * i, z = -8: Ann at -4, Bob at -2, up to Eve
// at 4. goal() and the stay-put checks repeat this formula, so they have to change together.
std::string crowd_objects() {
    std::string objects = box_object("Floor", "[0, -0.1, 0]", "[20, 0.2, 20]");
    for (int i = 0; i < 5; ++i)
        objects += std::string(R"(, {"name": ")") + agent_names[i] + R"(", "position": [)" + std::to_string(-4 + 2 * i) +
                   R"(, 0, -8], "components": [{"type": "NavMeshAgent"}]})";
    return objects;
}

std::string navigation(const std::string& keys) { return R"({"navigation": {)" + keys + "}}"; }

class NavCrowdScene : public ::testing::Test, public nav_test::NavSceneFixture {
public:
    // Looks the agent up by name on each call, so after a load it finds one in the current world
    // instead of holding on to an old one. Nothing is checked for null: the name must be in the
    // world.
    NavMeshAgent& agent(int i) const { return *engine.world().find(agent_names[i])->get<NavMeshAgent>(); }
    /// Sends every agent north; returns who took the destination.
    std::vector<bool> send_all_north() const {
        std::vector<bool> took;
        for (int i = 0; i < 5; ++i) took.push_back(agent(i).set_destination(goal(i)));
        return took;
    }
    // Straight ahead of where agent i starts, 16 m north, so the five routes run side by side 2 m
    // apart.
    static glm::vec3 goal(int i) { return {-4.0f + 2.0f * static_cast<float>(i), 0, 8}; }
    std::vector<std::string> full_warnings() const {
        std::vector<std::string> out;
        for (const std::string& t : engine.log().texts(LogLevel::warning))
            if (t.find("the crowd is full") != std::string::npos) out.push_back(t);
        return out;
    }
    // Compares the whole list, so a repeated, missing or swapped warning fails too. Calling it
    // again later in a test proves that nothing was added meanwhile.
    void expect_two_warnings_naming_dot_and_eve(int capacity) const {
        const std::vector<std::string> expected = {
            "NavMeshAgent on 'Dot': the crowd is full (" + std::to_string(capacity) + " agents); it stays put",
            "NavMeshAgent on 'Eve': the crowd is full (" + std::to_string(capacity) + " agents); it stays put"};
        EXPECT_EQ(full_warnings(), expected);
    }
};

TEST_F(NavCrowdScene, ThreeOfFiveWalkAndTheOtherTwoSaySoOnceAndStayPut) {
    load_scenes({{"yard", scene_file("Yard", navigation(R"("max_agents": 3)"), crowd_objects())}}, "yard");
    ASSERT_TRUE(nav.has_mesh());
    EXPECT_EQ(nav.crowd_settings().max_agents, 3);
    // Counts the agents that have a place, not the five in the scene. Places go in file order:
    // Ann, Bob and Cid.
    EXPECT_EQ(nav.crowd_agent_count(), 3);
    EXPECT_EQ(send_all_north(), (std::vector<bool>{true, true, true, false, false}));
    expect_two_warnings_naming_dot_and_eve(3);
    run_until([&] { return !agent(0).has_path() && !agent(1).has_path() && !agent(2).has_path(); }, 900);
    // Neighbours' avoidance may leave one resting a little off its point.
    for (int i = 0; i < 3; ++i) EXPECT_LT(distance_2d(agent(i).transform().position(), goal(i)), 0.5f) << agent_names[i];
    // Compared exactly, unlike the walkers above: an agent without a place must not be nudged at
    // all.
    for (int i = 3; i < 5; ++i) EXPECT_EQ(agent(i).transform().position(), glm::vec3(-4.0f + 2.0f * i, 0, -8)) << agent_names[i];

    // Many frames, asking again each frame, turning them off and on, and baking again: still
    // out, and no second word.
    for (int round = 0; round < 20; ++round) {
        for (int i = 3; i < 5; ++i) {
            NavMeshAgent& out = agent(i);
            // The component's switch and the object's are two separate ways out and back in.
            // Twenty rounds with two returns for each of two agents give 80 occasions on which a
            // second warning could slip out.
            out.set_enabled(false);
            out.set_enabled(true);
            out.game_object().set_active(false);
            out.game_object().set_active(true);
            EXPECT_FALSE(out.set_destination(goal(i)));
        }
        engine.run_frames(15);
    }
    ASSERT_TRUE(nav.bake_scene().ok);
    engine.run_frames(15);
    expect_two_warnings_naming_dot_and_eve(3);
    EXPECT_EQ(nav.crowd_agent_count(), 3);
    for (int i = 3; i < 5; ++i) EXPECT_EQ(agent(i).transform().position(), glm::vec3(-4.0f + 2.0f * i, 0, -8)) << agent_names[i];
}

// An agent warns once and then stays quiet until it has held a place; being left out after that is
// news again. Hence Dot is listed twice at the end and Eve once.
TEST_F(NavCrowdScene, AnAgentThatHadAPlaceSaysSoAgainWhenItIsLeftOutLater) {
    load_scenes({{"yard", scene_file("Yard", navigation(R"("max_agents": 3)"), crowd_objects())}}, "yard");
    ASSERT_EQ(full_warnings().size(), 2u);
    // Ann leaves and Dot, turned on again, takes her place; Ann back is the one left out.
    agent(0).set_enabled(false);
    agent(3).set_enabled(false);
    agent(3).set_enabled(true);
    EXPECT_TRUE(agent(3).set_destination(goal(3)));
    // Bob, Cid and Dot now fill the three places, so Ann comes back to a full crowd.
    agent(0).set_enabled(true);
    EXPECT_FALSE(agent(0).set_destination(goal(0)));
    // Dot leaves and Ann gets the place; Dot had one since her first warning, so she says it again.
    agent(3).set_enabled(false);
    agent(0).set_enabled(false);
    agent(0).set_enabled(true);
    EXPECT_TRUE(agent(0).set_destination(goal(0)));
    agent(3).set_enabled(true);
    EXPECT_FALSE(agent(3).set_destination(goal(3)));
    // Eve never had a place: still no second word from her.
    agent(4).set_enabled(false);
    agent(4).set_enabled(true);
    const std::vector<std::string> expected = {"NavMeshAgent on 'Dot': the crowd is full (3 agents); it stays put",
                                               "NavMeshAgent on 'Eve': the crowd is full (3 agents); it stays put",
                                               "NavMeshAgent on 'Ann': the crowd is full (3 agents); it stays put",
                                               "NavMeshAgent on 'Dot': the crowd is full (3 agents); it stays put"};
    EXPECT_EQ(full_warnings(), expected);
}

// A bake that filled the three places simply from the line, where Dot and Eve stand ahead of the
// returned Ann, would take Dot in and leave Ann out. Those who held places have to come first.
TEST_F(NavCrowdScene, BakingAgainKeepsThePlacesOfThoseWhoHadThem) {
    load_scenes({{"yard", scene_file("Yard", navigation(R"("max_agents": 3)"), crowd_objects())}}, "yard");
    // Ann out and in again while there is room: Ann, Bob and Cid have the places, Ann last in line.
    agent(0).set_enabled(false);
    agent(0).set_enabled(true);
    ASSERT_EQ(send_all_north(), (std::vector<bool>{true, true, true, false, false}));
    engine.run_frames(30);
    ASSERT_TRUE(nav.bake_scene().ok);
    EXPECT_EQ(send_all_north(), (std::vector<bool>{true, true, true, false, false}));
    expect_two_warnings_naming_dot_and_eve(3);
}

TEST_F(NavCrowdScene, EachSceneLoadSizesTheCrowdAfresh) {
    load_scenes({{"small", scene_file("Small", navigation(R"("max_agents": 3)"), crowd_objects())},
                 {"large", scene_file("Large", navigation(""), crowd_objects())},
                 {"two", scene_file("Two", navigation(R"("max_agents": 2, "max_agent_radius": 4)"), crowd_objects())}},
                "small");
    EXPECT_EQ(nav.crowd_agent_count(), 3);
    engine.log().clear();
    load("large");
    // The 3 of the scene before must not carry over: a scene that names no size goes back to the
    // defaults.
    EXPECT_EQ(nav.crowd_settings(), NavCrowdSettings{});
    EXPECT_EQ(nav.crowd_agent_count(), 5);
    EXPECT_EQ(send_all_north(), (std::vector<bool>(5, true)));
    EXPECT_TRUE(full_warnings().empty());
    load("two");
    EXPECT_EQ(nav.crowd_settings(), (NavCrowdSettings{2, 4.0f}));
    EXPECT_EQ(nav.crowd_agent_count(), 2);
    // With two places Ann and Bob get in and Cid, Dot and Eve don't. The log needs no clearing
    // first, since it was just shown to hold no such warning.
    ASSERT_EQ(full_warnings().size(), 3u);
    EXPECT_EQ(full_warnings()[0], "NavMeshAgent on 'Cid': the crowd is full (2 agents); it stays put");
}

TEST_F(NavCrowdScene, AnAgentKeptAcrossLoadsSaysSoAgainInTheNextScene) {
    load_scenes({{"yard", scene_file("Yard", navigation(R"("max_agents": 3)"), crowd_objects())},
                 {"next", scene_file("Next", navigation(R"("max_agents": 3)"), crowd_objects())}},
                "yard");
    // Held by reference because after the next load there are two objects called Eve, and a lookup
    // by name could find the other one.
    NavMeshAgent& kept = agent(4);
    engine.world().keep_across_loads(kept.game_object());
    // Off during the load, so the new scene's five agents take the places and log first; the kept
    // Eve's warning is then the last of the three.
    kept.set_enabled(false);
    engine.log().clear();
    load("next");
    kept.set_enabled(true);
    EXPECT_FALSE(kept.set_destination(goal(4)));
    const auto warnings = full_warnings();
    ASSERT_EQ(warnings.size(), 3u) << "the new scene's Dot and Eve, and the kept Eve";
    EXPECT_EQ(warnings[2], "NavMeshAgent on 'Eve': the crowd is full (3 agents); it stays put");
}

// The Ogre's radius 3 fits under 4 but not under the default 2. The new scene's limit has to be in
// force before its agents are checked against it, or loading the roomy scene would warn.
TEST_F(NavCrowdScene, TheLargestRadiusComesFromTheScene) {
    const std::string wide = crowd_objects() +
                             R"(, {"name": "Ogre", "position": [0, 0, 4], "components": [{"type": "NavMeshAgent", "radius": 3}]})";
    load_scenes({{"roomy", scene_file("Roomy", navigation(R"("max_agent_radius": 4)"), wide)},
                 {"plain", scene_file("Plain", navigation(""), wide)}},
                "roomy");
    EXPECT_EQ(engine.log().count(LogLevel::warning), 0u) << "checked against the scene's crowd, not the last one";
    load("plain");
    const auto warnings = engine.log().texts(LogLevel::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "NavMeshAgent on 'Ogre': radius 3.000000 is above the crowd's largest (2.000000); using that");
}

// The error names the file by the stem it was loaded under, "bad", not by the scene's name "Bad".
// With the size back at 1024 all five agents get in.
TEST_F(NavCrowdScene, ABadSizeIsOneErrorNamingTheFileAndTheCrowdKeepsItsDefault) {
    load_scenes({{"bad", scene_file("Bad", navigation(R"("max_agents": 0)"), crowd_objects())}}, "bad");
    const auto errors = engine.log().texts(LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "content/scenes/bad.json: /settings/navigation/max_agents: is 0, must be a whole number from 1 to 8192; using 1024");
    EXPECT_EQ(nav.crowd_settings().max_agents, 1024);
    EXPECT_EQ(nav.crowd_agent_count(), 5);
}

// ---- code-built levels ----

TEST(NavCrowdSize, SetCrowdRemakesTheCrowdAtOnceAndClampsToItsLimits) {
    nav_test::NavFixture f;
    f.nav.set_crowd({2, 2.0f});
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(f.nav.bake(in).ok);
    NavMeshAgent& a = f.spawn({-4, 0, -8}, "A");
    NavMeshAgent& b = f.spawn({0, 0, -8}, "B");
    NavMeshAgent& c = f.spawn({4, 0, -8}, "C");
    ASSERT_TRUE(a.set_destination({-4, 0, 8}));
    f.engine.run_frames(20);
    const glm::vec3 a_then = a.transform().position();
    // A must be clearly away from its start, or the check below that it stays where it stood would
    // also pass if it were sent back.
    EXPECT_GT(a_then.z, -8.0f + 0.2f);
    EXPECT_TRUE(b.set_destination({0, 0, 8}));
    EXPECT_FALSE(c.set_destination({4, 0, 8}));

    f.nav.set_crowd({3, 2.0f});
    // Counted before any frame runs, so C has to be given its place inside set_crowd itself.
    EXPECT_EQ(f.nav.crowd_agent_count(), 3);
    f.engine.run_frame(nav_test::frame);
    EXPECT_LT(distance_2d(a.transform().position(), a_then), 0.2f) << "placed where it stood";
    EXPECT_TRUE(a.has_path()) << "and kept its destination";
    EXPECT_TRUE(c.set_destination({4, 0, 8}));

    // Unlike the scene reader, which turns a size of 0 into the default 1024, this clamps it to 1;
    // the negative radius does take the default.
    f.nav.set_crowd({0, -1.0f});
    EXPECT_EQ(f.nav.crowd_settings(), (NavCrowdSettings{1, NavCrowdSettings::default_max_agent_radius}));
    // 1 << 20 is 1048576, so it is cut to the limit. The crowd had room for one agent just before,
    // so the count of 3 also shows that the two left out come back in.
    f.nav.set_crowd({1 << 20, 1.0f});
    EXPECT_EQ(f.nav.crowd_settings().max_agents, NavCrowdSettings::max_agents_limit);
    EXPECT_EQ(f.nav.crowd_agent_count(), 3);
}

}  // namespace
}  // namespace rg
