#pragma once
/// Cloning hierarchies: how templates become live objects, and how live objects are copied.
///
/// A clone copies, for the original and every descendant in order: the name (unchanged: the
/// clone of "Zombie" is also "Zombie", so scene paths and by-name lookups read the same), tag,
/// layer, own active flag and local placement; and every component of a registered type, made
/// through the type registry, with each described field copied and a behaviour's enabled flag.
/// Then every reference field of the clone that pointed at an object or component inside the
/// original hierarchy is re-pointed at its counterpart in the clone; references to anything
/// outside (other scene objects, templates) are kept as they were.
///
/// Components of unregistered types are not cloned (there is no description to copy them by):
/// one warning per clone names the object. Components and children already being destroyed
/// are left out. Undescribed members of a component start at their defaults.

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/game_object.hpp"
#include "engine/reflect/object_remap.hpp"

namespace rg {

/// A detached copy of `original`'s hierarchy (not in any world, nothing awoken). If `map` is
/// given it receives original -> clone for every copied object and component.
std::unique_ptr<GameObject> clone_tree(const GameObject& original, ObjectRemap* map = nullptr);

/// Clones `original` (a template's prototype or a live object) into the world of its engine,
/// as the last child of `parent` (a root if nullptr) with the original's local placement.
/// The clone's behaviours are awoken and enabled in hierarchy order before this returns (if
/// the clone is active there), and started before their first update.
GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

/// As above, with the clone's root placed at world `position` (metres) and `rotation`.
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

}  // namespace rg
