#pragma once
// Every object name (or path below an object) the game's code looks up or compares against,
// as the scenes and templates name them. Exact case; a path goes from the object it is looked
// up under ("Group/Main/Root_M").

#include <string_view>

namespace game::object_names {

/// The level's hub: the level manager and the wave director (tag "GameManager").
inline constexpr std::string_view GameManager = "#GameManager";
/// Top-level object that a level's enemies sit under; a rocket's proximity fuse (weapons)
/// answers only colliders beneath it.
inline constexpr std::string_view Enemies = "Enemies";
/// The parent of the points zombies walk to.
inline constexpr std::string_view EnemyWaypoints = "#EnemyWaypoints";
/// The parent of the points zombies attack from.
inline constexpr std::string_view ZombieAttackWaypoints = "Zombie Attack Waypoints";
/// The on-screen fire button the wave director holds back between waves.
inline constexpr std::string_view FireButton = "Fire-Button";
/// The HUD's score read-out.
inline constexpr std::string_view ScoreText = "Score Text";
/// The HUD's root.
inline constexpr std::string_view GUI = "#GUI";
/// The holder of the level's pooled objects, made by the level manager.
inline constexpr std::string_view PooledObjects = "#Pooled Objects";
/// The label naming a newly awarded weapon, under the award panel or anywhere in the scene.
inline constexpr std::string_view GunNameText = "GunNameText";
/// The player's rig: a self-removing bullet passes by it rather than ending on it.
inline constexpr std::string_view Player = "Player";
/// The older zombie's spine collider, three levels below the object with the agent.
inline constexpr std::string_view Bip001Spine = "Bip001 Spine";

/// Bones of the newer zombie's rigs, below the zombie's object: the root (centre of mass) and
/// the head, for the rig with a "Group/Main" top and for the one with "BonesGRP".
inline constexpr std::string_view GroupRigRoot = "Group/Main/DeformationSystem/Root_M";
inline constexpr std::string_view GroupRigHead = "Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M/Neck_M/Head_M";
inline constexpr std::string_view BonesRigRoot = "BonesGRP/DeformationSystem/Root_M";
inline constexpr std::string_view BonesRigHead =
    "BonesGRP/DeformationSystem/Root_M/Spine1_M/Spine1Part1_M/Spine1Part2_M/Chest_M/Neck_M/Head_M";

}  // namespace game::object_names
