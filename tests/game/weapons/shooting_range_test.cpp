// The shipped Shooting Range: what it places for the key-driven weapons, and its flame thrower
// burning an older zombie to death.

#include <algorithm>
#include <string>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/weapons/flame_thrower.hpp"
#include "game/weapons/gun.hpp"
#include "game/weapons/launcher.hpp"
#include "game/weapons/player_controller.hpp"
#include "game/weapons/thrower.hpp"
#include "game/weapons/weapon_inventory.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

class ShootingRange : public WeaponsFixture {
protected:
    ShootingRange() {
        engine.set_input_feed([this](rg::Input& in) {
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
        load_scene("Shooting Range");
        step(0.1);
    }
    std::vector<rg::InputEvent> pending;
};

TEST_F(ShootingRange, LoadsByNameAfterTheMissionAndSurvivalIndicesWithThePlayersWeapons) {
    EXPECT_EQ(scenes().active_index(), 5) << log_text();
    WeaponInventory& inventory = component<WeaponInventory>("Player");
    ASSERT_EQ(inventory.guns.size(), 3u);
    EXPECT_NE(dynamic_cast<Gun*>(inventory.guns[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Launcher*>(inventory.guns[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<FlameThrower*>(inventory.guns[2].get()), nullptr);
    auto* rifle = dynamic_cast<Gun*>(inventory.guns[0].get());
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(rifle->hasScope);
    ASSERT_NE(rifle->gunFX.group, nullptr) << "the rifle plays through the mixer's GunFX group";
    EXPECT_EQ(rifle->gunFX.group->name(), "GunFX");
    PlayerController& controller = component<PlayerController>("Player");
    EXPECT_NE(dynamic_cast<Thrower*>(controller.grenades.get()), nullptr);
    EXPECT_EQ(object("Concrete Yard").tag(), "Concrete");
    EXPECT_EQ(object("Metal Deck").tag(), "Metal");
    EXPECT_EQ(object("Enemies").get_all_in_children<ZombieAI>().size(), 3u);
    std::vector<std::string> bound;
    for (const rg::TouchButton* b : object("HUD/TouchControls").get_all_in_children<rg::TouchButton>()) bound.push_back(b->button);
    for (const char* name : {"Fire1", "Grenade", "Reload", "PreviousWeapon", "Scope"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name;
}

TEST_F(ShootingRange, TheFlameThrowerBurnsAnOlderZombieToDeath) {
    ZombieAI& zombie = component<ZombieAI>("Enemies/Legacy Zombie 2");
    ASSERT_TRUE(zombie.game_object().get<rg::NavMeshAgent>()->warp(glm::vec3(0.0f, 0.0f, -6.0f)));  // 6 m ahead
    pending.push_back(rg::KeyEvent{rg::Key::down, true});
    frame();
    pending.push_back(rg::KeyEvent{rg::Key::down, false});
    frame();
    ASSERT_NE(dynamic_cast<FlameThrower*>(component<WeaponInventory>("Player").GetActiveGun()), nullptr);
    pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, true, {640, 360}});
    for (int i = 0; i < frames_for(6.0) && zombie.alive; ++i) frame();
    EXPECT_FALSE(zombie.alive) << "health " << zombie.health << " at z " << zombie.transform().position().z
                               << " flame " << find_including_inactive("Player/Head/Main Camera/Flame Thrower/Flame")->active_self()
                               << "\n" << log_text();
}

}  // namespace
}  // namespace game::test
