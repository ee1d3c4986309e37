#include <glm/geometric.hpp>

#include "enemy_world_fixture.hpp"
#include "engine/physics/collision.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/critical_object_explosion.hpp"

namespace game::test {
namespace {

/// A level manager, a main camera, and a critical object: the aircraft, a static box whose top
/// is at y = 1. The warning starts hidden; the bullet hole and blast "templates" are plain
/// objects parked far away, so their copies can be counted by name.
class CriticalObject : public EnemyWorld {
protected:
    const glm::vec3 camera_at{0, 1, -10};

    void build_level(bool with_references = true) {
        rg::GameObject& gm = engine.world().create("#GameManager");
        gm.set_tag("GameManager");
        gm.add<GameManager>();
        const std::string references = with_references ? R"(, "UIAF1Warninig": {"object": "Warning"},
              "_bulletHolePlane": {"object": "Hole"}, "explosionPrefab": {"object": "Blast"})"
                                                        : "";
        build(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
                 {"name": "Warning", "active": false},
                 {"name": "Hole", "position": [0, -100, 0]},
                 {"name": "Blast", "position": [0, -100, 0]},
                 {"name": "AF1", "tag": "AF1", "position": [0, 0.5, 0], "components": [
                   {"type": "BoxCollider", "size": [4, 1, 4]},
                   {"type": "CriticalObjectExplosion")" +
              references + "}]}");
    }

    /// A ball dropped onto the aircraft's roof.
    void drop_ball() {
        build(R"({"name": "Ball", "position": [0, 1.6, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1}]})");
    }

    /// Live objects named `name` other than the parked original.
    int copies_of(std::string_view name) const {
        int n = 0;
        for (std::size_t i = 0; i < engine.world().root_count(); ++i) {
            const rg::GameObject& root = engine.world().root(i);
            if (root.name() == name && root.transform().position().y > -50.0f) ++n;
        }
        return n;
    }

    /// Runs frames until the critical object reports its first contact.
    bool run_until_contact() {
        auto& critical = component<CriticalObjectExplosion>("AF1");
        for (int i = 0; i < 200; ++i) {
            frame();
            if (glm::length(critical.contact.normal) > 0.0f) return true;
        }
        return false;
    }

    bool reloading() { return engine.shared<GameManager>().reloading; }
    bool warning_shown() { return find_including_inactive("Warning")->active_self(); }

    /// A contact at the middle of the roof, as the physics step reports it.
    static rg::Collision roof_hit() {
        rg::Collision hit;
        rg::ContactPoint point;
        point.point = {0, 1, 0};
        point.normal = {0, -1, 0};
        hit.contacts.push_back(point);
        return hit;
    }
};

TEST_F(CriticalObject, AContactShowsTheWarningBlowsUpAndRestartsTheLevelFourSecondsLater) {
    build_level();
    drop_ball();
    ASSERT_TRUE(run_until_contact());
    auto& critical = component<CriticalObjectExplosion>("AF1");
    EXPECT_NEAR(critical.contact.point.y, 1.0f, 0.05f);
    EXPECT_TRUE(warning_shown());
    // The bullet hole at once, 1 m from the contact toward the camera.
    ASSERT_EQ(copies_of("Hole"), 1);
    EXPECT_EQ(copies_of("Blast"), 0);
    const glm::vec3 toward_camera = glm::normalize(camera_at - critical.contact.point);
    glm::vec3 hole{};
    for (std::size_t i = 0; i < engine.world().root_count(); ++i)
        if (auto& r = engine.world().root(i); r.name() == "Hole" && r.transform().position().y > -50.0f)
            hole = r.transform().position();
    EXPECT_LT(glm::distance(hole, critical.contact.point + toward_camera), 1e-3f);

    step(0.12);  // the explosion 0.1 s after the contact
    EXPECT_EQ(copies_of("Blast"), 1);
    EXPECT_FALSE(reloading());

    step(3.8);
    EXPECT_TRUE(warning_shown());
    EXPECT_FALSE(reloading());
    step(0.2);  // 4 s after the contact: warning hidden, level restarting
    EXPECT_FALSE(warning_shown());
    EXPECT_TRUE(reloading());
}

TEST_F(CriticalObject, WithNoReferencesSetAContactStillRestartsTheLevelAfterFourSeconds) {
    build_level(false);
    drop_ball();
    ASSERT_TRUE(run_until_contact());
    step(3.9);
    EXPECT_FALSE(reloading());
    step(0.2);
    EXPECT_TRUE(reloading());
    EXPECT_EQ(copies_of("Hole"), 0);
    EXPECT_EQ(copies_of("Blast"), 0);
}

TEST_F(CriticalObject, TwoContactsASecondApartGiveTwoExplosionsAndTheFirstRestartWins) {
    build_level();
    frame();
    auto& critical = component<CriticalObjectExplosion>("AF1");
    critical.on_collision_enter(roof_hit());
    step(1.0);
    critical.on_collision_enter(roof_hit());
    step(0.2);
    EXPECT_EQ(copies_of("Blast"), 2);
    EXPECT_EQ(copies_of("Hole"), 2);
    step(2.9);  // 4.1 s after the first contact
    EXPECT_TRUE(reloading());
    EXPECT_FALSE(warning_shown());
    // The blast stands up along the contact normal.
    for (std::size_t i = 0; i < engine.world().root_count(); ++i) {
        auto& r = engine.world().root(i);
        if (r.name() == "Blast" && r.transform().position().y > -50.0f) {
            EXPECT_LT(glm::distance(r.transform().up(), glm::vec3(0, -1, 0)), 1e-4f);
        }
    }
}

}  // namespace
}  // namespace game::test
