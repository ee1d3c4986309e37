#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "enemy_world_fixture.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_ai_v2.hpp"

namespace game::test {
namespace {

/// The enemy yard scene as the game loads it: three zombies jump a gap, the middle one breaks
/// the glass barrier, they attack at their points and the level restarts.
class EnemyYard : public EnemyWorld {
protected:
    EnemyYard() {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    }
    struct Lane {
        rg::Ref<ZombieAIv2> zombie;
        int link_frames = 0;
        float start_y = 0.0f;  ///< height where the zombie waited at the link
        float highest = 0.0f;  ///< over that height, while crossing
        std::optional<double> attacked;
    };
};

TEST_F(EnemyYard, ZombiesJumpTheGapBreakTheBarrierAttackAndTheLevelRestarts) {
    load_scene("Enemy Yard");
    ASSERT_EQ(scenes().active_name(), "Enemy Yard");
    ASSERT_TRUE(engine.log().contains("Navigation mesh baked for scene 'Enemy Yard': 8 polygons, 3 links"));

    std::array<Lane, 3> lanes;
    for (int i = 0; i < 3; ++i) lanes[static_cast<std::size_t>(i)].zombie = &component<ZombieAIv2>("Zombie " + std::to_string(i + 1));
    Barrier& barrier = component<Barrier>("Barrier");
    auto& pane = component<rg::BreakableGlass>("Barrier/Pane");
    std::optional<double> broken_into, cracked, shattered, restart;
    pane.add_cracked_listener([&] { cracked = now(); });
    pane.add_shattered_listener([&] { shattered = now(); });

    for (int f = 0; f < 1500 && !restart; ++f) {
        frame();
        if (!broken_into && barrier.triggered) broken_into = now();
        if (engine.shared<GameManager>().reloading) restart = now();
        for (Lane& lane : lanes) {
            ZombieAIv2* z = lane.zombie.get();
            if (!z) continue;
            if (z->agent && z->agent->on_off_mesh_link()) {
                if (lane.link_frames++ == 0) lane.start_y = z->transform().position().y;
                lane.highest = std::max(lane.highest, z->transform().position().y - lane.start_y);
            }
            if (!lane.attacked && z->attacking) lane.attacked = now();
        }
    }
    for (const Lane& lane : lanes) {
        // A 1.5 s parabola 3.5 m over the straight line (the frame that finds the link, then 75).
        EXPECT_NEAR(lane.link_frames * kFrame, 1.52, 0.05);
        EXPECT_NEAR(lane.highest, 3.5f, 0.1f);
        EXPECT_TRUE(lane.attacked.has_value());
    }
    ASSERT_TRUE(broken_into && cracked && shattered && restart);
    EXPECT_NEAR(*cracked - *broken_into, 1.5, kFrame * 1.01);
    EXPECT_NEAR(*shattered - *broken_into, 3.0, kFrame * 1.01);
    // Every zombie reached its attack point past the barrier before the restart.
    for (const Lane& lane : lanes) EXPECT_GT(lane.zombie->transform().position().z, 25.0f);
    const double first_attack = std::min({*lanes[0].attacked, *lanes[1].attacked, *lanes[2].attacked});
    EXPECT_LE(first_attack, *restart);
}

}  // namespace
}  // namespace game::test
