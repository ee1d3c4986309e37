#pragma once
/// Level of detail of the round primitives (sphere, capsule, cylinder), chosen by how large
/// the mesh looks where it is drawn: the coarser meshes of primitive_mesh_data.hpp change a
/// small shape's outline by about a pixel, and cost a fraction of the full mesh's vertices.
///
/// Size: the diameter of the mesh's round part, in pixels. At scale 1 that part is 1 m across
/// for all three, so a placement's diameter is its longest axis (a capsule stretched along Y
/// counts its length: its caps are stretched as much). On screen it is divided by the
/// distance in front of the camera; in the sun's shadow map (orthographic) it is not.
///
/// Levels: 0 (full) from full_detail_pixels up, 1 from middle_detail_pixels, 2 from
/// coarse_detail_pixels, 3 (four segments: a shape a few pixels across) below that.
/// No hysteresis: an object at a threshold may switch from frame to frame, which shows as at
/// most a pixel's change of its outline.

#include <glm/mat4x4.hpp>

#include "engine/render_data/mesh_renderer.hpp"

namespace rg {

/// Diameter in pixels from which a round mesh is drawn at full detail (level 0).
inline constexpr float full_detail_pixels = 64.0f;
/// Diameter in pixels from which it is drawn at level 1.
inline constexpr float middle_detail_pixels = 24.0f;
/// Diameter in pixels from which it is drawn at level 2; smaller ones get level 3.
inline constexpr float coarse_detail_pixels = 6.0f;

/// The level for a round part `pixels` across (any value; NaN and negatives read as tiny).
int mesh_detail_for_pixels(float pixels);

/// Diameter in metres of the round part of a sphere, capsule or cylinder placed by `model`.
float round_part_diameter(const glm::mat4& model);

/// The level of `mesh` placed by `model`, seen through `view_projection` whose projection
/// spreads one metre at one metre in front of the camera over `pixels_per_metre` pixels
/// (see pixels_per_metre_at_one_metre). 0 for meshes without levels, for a mesh whose centre
/// is at or behind the camera plane, and when `pixels_per_metre` is 0 (no size known).
int mesh_detail_on_screen(PrimitiveMesh mesh, const glm::mat4& model, const glm::mat4& view_projection,
                          float pixels_per_metre);

/// The level of `mesh` placed by `model` in an orthographic map of `texels_per_metre`
/// (the sun's shadow map). 0 for meshes without levels and when `texels_per_metre` is 0.
int mesh_detail_in_map(PrimitiveMesh mesh, const glm::mat4& model, float texels_per_metre);

/// Pixels one metre at one metre in front of the camera covers in a target `target_height`
/// pixels tall drawn with `projection` (perspective or orthographic).
float pixels_per_metre_at_one_metre(const glm::mat4& projection, int target_height);

}  // namespace rg
