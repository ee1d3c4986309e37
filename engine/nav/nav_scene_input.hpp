#pragma once
/// What a scene's navigation mesh is baked from, gathered from the live objects of a world.
///
/// Geometry: every static collider (no enabled RigidBody on its object or above it), that is
/// enabled on an active object and not a trigger:
///   BoxCollider      a box: world centre, half extents scaled by the object's lossy scale,
///                    the object's world rotation;
///   MeshCollider     its triangles in world space (a mesh with bad indices is left out, as
///                    physics leaves it out);
///   Sphere/Capsule   their bounding box (a pillar blocks; its small top is dropped by the
///                    bake's min_region_area).
/// Character controllers are never level geometry. Links: every enabled NavJumpLink on an
/// active object, at its current world positions. Objects are visited in hierarchy order, so
/// the same scene always gives the same input (and the same cache file).

#include "engine/nav/nav_build_input.hpp"

namespace rg {

class Log;
class World;

/// Fills a fresh input with `settings` and the world's static geometry and jump links. A link
/// whose ends coincide (no `end` and no `end_offset`) logs one warning naming its object and
/// is left out.
NavBuildInput collect_scene_nav_input(const World& world, const NavBuildSettings& settings, Log& log);

}  // namespace rg
