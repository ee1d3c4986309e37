#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/camera.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/president_controller.hpp"
#include "support/game_fixture.hpp"
#include "game/core/pref_keys.hpp"

namespace game::test {
namespace {

/// The shipped proving ground, played from the game's own content and build list, at the
/// game's headless frame rate.
struct ProvingGround : GameFixture {
    ProvingGround() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
        scenes().load("Proving Ground");
    }
    std::size_t count(const std::string& line) const { return engine.log().count(line); }
    /// Runs frames until the log holds `line` (at most `limit` frames); true if it came.
    bool run_until_logged(const std::string& line, int limit) {
        for (int frame = 0; frame < limit && count(line) == 0; ++frame) step_frames(1);
        return count(line) > 0;
    }
};

/// How the player's camera sees a standing figure (1.8 m tall, its origin at its feet).
struct Sighting {
    bool on_screen = false;    ///< feet and head in front of the camera and inside the picture
    float height_share = 0;    ///< of the screen's height, feet to head
    bool clear = false;        ///< the first collider from the eye to its chest is its own
};

bool inside_picture(const glm::vec3& viewport) {
    return viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

Sighting sight(rg::Engine& engine, const rg::GameObject& figure) {
    Sighting s;
    rg::Camera* camera = rg::Camera::main(engine);
    if (!camera) return s;
    glm::vec3 feet = figure.transform().position();
    glm::vec3 head = camera->world_to_viewport_point(feet + glm::vec3(0, 1.8f, 0));
    glm::vec3 foot = camera->world_to_viewport_point(feet);
    s.on_screen = inside_picture(head) && inside_picture(foot);
    s.height_share = head.y - foot.y;
    glm::vec3 eye = camera->transform().position();
    glm::vec3 to_chest = feet + glm::vec3(0, 1.2f, 0) - eye;
    auto hit = engine.system<rg::PhysicsWorld>()->raycast(eye, glm::normalize(to_chest), glm::length(to_chest) + 1.0f);
    for (const rg::GameObject* o = hit ? &hit->collider->game_object() : nullptr; o; o = o->parent())
        if (o == &figure) s.clear = true;
    return s;
}

TEST_F(ProvingGround, IsATestSceneAfterTheShippedLevelsAndStartsAtWaveOneOfFive) {
    step_frames(2);
    ASSERT_EQ(scenes().active_name(), "Proving Ground") << log_text();
    EXPECT_EQ(scenes().active_index(), 6) << "after the menu, the missions, survival and the farewell";
    EXPECT_EQ(count("Announcement: Wave 1 of 5"), 1u);
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
}

/// The nearest living zombie of the wave in play, or null.
ZombieAIv2* nearest_walker(rg::Engine& engine, const glm::vec3& from) {
    ZombieAIv2* best = nullptr;
    rg::GameObject* wave = engine.world().find("ActiveWave");
    if (!wave) return nullptr;
    for (ZombieAIv2* z : wave->get_all_in_children<ZombieAIv2>()) {
        if (!z->alive) continue;
        if (!best || glm::distance(z->transform().position(), from) < glm::distance(best->transform().position(), from))
            best = z;
    }
    return best;
}

TEST_F(ProvingGround, TheFirstWavesFallToTheRifleAndABreachRestartsAtTheCheckpoint) {
    // The player holds the trigger of the assault rifle and keeps the nearest walker's chest in
    // his sights through the first two waves, then lets wave 3 come.
    engine.prefs().set_int("lastGunIndex", 2);
    bool trigger = false, held = false;
    engine.set_input_feed([&](rg::Input& in) {
        if (trigger == held) return;
        in.apply(rg::MouseButtonEvent{rg::MouseButton::left, trigger, {640, 360}});
        held = trigger;
    });
    const auto aim_at_the_nearest_walker = [&] {
        trigger = false;
        rg::Camera* camera = rg::Camera::main(engine);
        ZombieAIv2* walker = camera ? nearest_walker(engine, camera->transform().position()) : nullptr;
        if (!walker) return;
        rg::Transform& eye = camera->transform();
        const glm::vec3 chest = walker->transform().position() + glm::vec3(0, 2.3f, 0);
        eye.set_rotation(glm::quatLookAtLH(glm::normalize(chest - eye.position()), glm::vec3(0, 1, 0)));
        trigger = true;
    };
    for (int frame = 0; frame < 40 * 60 && count("Announcement: Wave 3 of 5") == 0; ++frame) {
        aim_at_the_nearest_walker();
        step_frames(1);
    }
    ASSERT_EQ(count("Announcement: Wave 3 of 5"), 1u) << log_text();
    EXPECT_EQ(count("Ride halted at waypoint 1"), 1u) << log_text();
    EXPECT_EQ(count("Announcement: Wave 2 of 5"), 1u) << log_text();
    EXPECT_EQ(count("Checkpoint stored: checkpoint6 = 2"), 1u) << log_text();
    EXPECT_EQ(count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")"), 1u) << "no walker breached\n" << log_text();

    // Wave 3 is left alone: a runner's countdown runs out and the level resumes at wave 2.
    trigger = false;
    for (int frame = 0; frame < 30 * 60 && count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")") < 2; ++frame)
        step_frames(1);
    EXPECT_GE(count("Breach countdown ran out over Runner 1") + count("Breach countdown ran out over Runner 2") +
                  count("Breach countdown ran out over Runner 3"),
              1u)
        << log_text();
    ASSERT_EQ(count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")"), 2u) << "a breach restarts the level\n" << log_text();
    // The restarted level resumes at the checkpoint wave, without the opening radio message.
    for (int frame = 0; frame < 20 * 60 && count("Announcement: Wave 2 of 5") < 2; ++frame) step_frames(1);
    EXPECT_EQ(count("Announcement: Wave 1 of 5"), 1u);
    EXPECT_EQ(count("Announcement: Wave 2 of 5"), 2u) << log_text();
}

TEST_F(ProvingGround, AWaveLeftAloneBreachesAndTheLevelStartsOver) {
    step_frames(30 * 60);
    EXPECT_EQ(count("Announcement: Wave 2 of 5"), 0u) << "no wave ends by itself";
    EXPECT_GE(count("Breach countdown ran out over Walker 1") + count("Breach countdown ran out over Walker 2"), 1u)
        << log_text();
    EXPECT_GE(count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")"), 2u) << log_text();
    EXPECT_GE(count("Announcement: Wave 1 of 5"), 2u) << "no checkpoint yet: the level starts over";
}

TEST_F(ProvingGround, TheWestLaneRunnerBreaksTheGlassOnHisWay) {
    engine.prefs().set_int("checkpoint6", 3);
    step_frames(2);
    rg::GameObject* barrier = engine.world().find("West Lane Glass");
    ASSERT_NE(barrier, nullptr) << log_text();
    rg::Ref<rg::BreakableGlass> glass = barrier->transform().find("Pane")->game_object().get<rg::BreakableGlass>();
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->state(), rg::GlassState::intact);
    // Within the wave's first 12 s, before any breach can restart the level.
    for (int frame = 0; frame < 12 * 60 && glass && glass->state() != rg::GlassState::shattered; ++frame)
        step_frames(1);
    ASSERT_TRUE(glass) << "the level restarted before the glass broke\n" << log_text();
    EXPECT_EQ(glass->state(), rg::GlassState::shattered);
}

TEST_F(ProvingGround, TheFinalWaveSendsThePresidentToHisPlaneAndComesOffTheDock) {
    engine.prefs().set_int("checkpoint6", 5);
    step_frames(2);
    // The dock zombie (the final wave's Runner 1, on the loading dock) is watched throughout.
    rg::Ref<ZombieAIv2> dock_zombie;
    if (rg::GameObject* wave = engine.world().find("ActiveWave"))
        for (std::size_t i = 0; i < wave->child_count() && !dock_zombie; ++i)
            if (rg::Transform* runner = wave->child(i).transform().find("Runner 1"))
                dock_zombie = runner->game_object().get<ZombieAIv2>();
    ASSERT_TRUE(dock_zombie) << log_text();
    ASSERT_GT(dock_zombie->transform().position().y, 0.5f) << "he starts up on the dock";
    rg::Ref<rg::BreakableGlass> glass =
        engine.world().find("West Lane Glass")->transform().find("Pane")->game_object().get<rg::BreakableGlass>();
    const glm::vec3 breach = engine.world().find("#EnemyWaypoints/Breach 7")->transform().position();
    bool came_down = false, glass_broken = false, attacks_at_breach = false;
    auto watch = [&] {
        if (!dock_zombie) return;
        glm::vec3 at = dock_zombie->transform().position();
        came_down = came_down || at.y < 0.5f;
        glass_broken = glass_broken || (glass && glass->state() == rg::GlassState::shattered);
        glm::vec2 off(at.x - breach.x, at.z - breach.z);
        attacks_at_breach = attacks_at_breach || (came_down && dock_zombie->attacking && glm::length(off) < 1.0f);
    };
    for (int frame = 2; frame < 20 * 60; ++frame) {
        step_frames(1);
        watch();
    }
    EXPECT_EQ(count("Announcement: Final Wave"), 1u) << log_text();
    EXPECT_EQ(count("Navigation mesh baked for scene 'Proving Ground': 50 polygons, 1 links"), 1u) << log_text();
    rg::GameObject* president = engine.world().find("President");
    ASSERT_NE(president, nullptr);
    EXPECT_TRUE(president->get<PresidentController>()->inPlane);
    EXPECT_NE(engine.world().find("Airfield/Door Gear"), nullptr) << "the door gear moves once he is aboard";
    EXPECT_EQ(engine.world().find("HUD/Radio Line")->get<rg::Text>()->text, PresidentController::kEscapeLine);
    // The dock zombie jumps down, breaks the west lane glass on his way (it still stands, as this
    // run starts at the final wave) and attacks from his breach point. The east runner has the
    // shorter way: his countdown runs out first and restarts the level.
    for (int frame = 0; frame < 12 * 60; ++frame) {
        step_frames(1);
        watch();
    }
    EXPECT_TRUE(came_down);
    EXPECT_TRUE(glass_broken);
    EXPECT_TRUE(attacks_at_breach);
    EXPECT_GE(count("Breach countdown ran out over Runner 2"), 1u) << log_text();
    EXPECT_GE(count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")"), 2u) << "the breach restarts the level";
}

TEST_F(ProvingGround, ThePresidentAndHisAideAreInPlainViewAsTheRideBeginsWithoutFillingIt) {
    step_frames(2);
    for (const char* stop : {"the start", "waypoint 1"}) {
        if (std::string(stop) == "waypoint 1") {
            ASSERT_TRUE(run_until_logged("Ride halted at waypoint 1", 20 * 60)) << log_text();
        }
        for (const char* name : {"President", "Aide"}) {
            SCOPED_TRACE(std::string(name) + " seen from " + stop);
            rg::GameObject* figure = engine.world().find(name);
            ASSERT_NE(figure, nullptr);
            Sighting s = sight(engine, *figure);
            EXPECT_TRUE(s.on_screen);
            EXPECT_GT(s.height_share, 0.04f) << "big enough to make out";
            EXPECT_LT(s.height_share, 0.25f) << "standing back, not in the player's face";
            EXPECT_TRUE(s.clear) << "nothing stands between the player and him";
        }
    }
}

TEST_F(ProvingGround, AirForceOneIsAnAircraftAndThePlayerSeesThePresidentBoardIt) {
    engine.prefs().set_int("checkpoint6", 5);
    step_frames(2);
    rg::GameObject* aircraft = engine.world().find_with_tag("AF1");
    ASSERT_NE(aircraft, nullptr);
    // Its parts' extent in metres in its own frame (Z nose to tail, X wingtip to wingtip, Y up),
    // from the corners of each primitive's box at scale 1 (a capsule or cylinder is 2 high).
    glm::mat4 placed = glm::translate(glm::mat4(1.0f), aircraft->transform().position()) *
                       glm::mat4_cast(aircraft->transform().rotation());
    glm::mat4 to_aircraft = glm::inverse(placed);
    glm::vec3 low(1e9f), high(-1e9f);
    std::set<std::tuple<float, float, float>> colours;
    auto parts = aircraft->get_all_in_children<rg::MeshRenderer>();
    for (const rg::MeshRenderer* part : parts) {
        float half_y = part->mesh == rg::PrimitiveMesh::capsule || part->mesh == rg::PrimitiveMesh::cylinder ? 1.0f : 0.5f;
        glm::mat4 to_here = to_aircraft * part->transform().local_to_world();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-half_y, half_y})
                for (float z : {-0.5f, 0.5f}) {
                    glm::vec3 p(to_here * glm::vec4(x, y, z, 1.0f));
                    low = glm::min(low, p);
                    high = glm::max(high, p);
                }
        colours.insert({part->material.colour.r, part->material.colour.g, part->material.colour.b});
    }
    EXPECT_GE(parts.size(), 20u) << "fuselage, wings, engines, fin, gear: built of many parts";
    glm::vec3 size = high - low;
    EXPECT_GT(size.z, 30.0f) << "an airliner's length";
    EXPECT_GT(size.x, 25.0f) << "and wingspan";
    EXPECT_GT(size.y, 9.0f) << "its fin stands high";
    EXPECT_GE(colours.size(), 4u) << "a livery, not one colour";

    ASSERT_TRUE(run_until_logged("Ride halted at waypoint 5", 10 * 60)) << log_text();
    rg::Camera* camera = rg::Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(inside_picture(camera->world_to_viewport_point(aircraft->transform().position())))
        << "the last stop looks at the aircraft";
    // The President runs past the player and up into the aircraft in the player's view.
    rg::Ref<PresidentController> president = engine.world().find("President")->get<PresidentController>();
    bool seen_at_the_aircraft = false;
    for (int frame = 0; frame < 20 * 60 && president && !president->inPlane; ++frame) {
        step_frames(1);
        glm::vec3 at = president->transform().position();
        glm::vec3 boarding = president->waypoint->transform().position();
        if (glm::distance(at, boarding) < 8.0f && sight(engine, president->game_object()).on_screen)
            seen_at_the_aircraft = true;
    }
    ASSERT_TRUE(president && president->inPlane) << log_text();
    EXPECT_TRUE(seen_at_the_aircraft);
}

}  // namespace
}  // namespace game::test
