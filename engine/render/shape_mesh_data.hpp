#pragma once
/// The vertex and index data of the generated shapes of mesh_shape.hpp, built from their
/// parameters (checked first with shape_problem: these builders expect valid ones). Pure
/// functions with no GL; the renderer builds each distinct shape once.
///
/// As the primitives (primitive_mesh_data.hpp): normals are unit length and point out of the
/// shape, every triangle turns counter-clockwise about its outward side, and no triangle has
/// zero area. Closed shapes (MeshShape::closed) are watertight: every edge, matched by the
/// positions of its ends, is shared by two triangles. Texture coordinates are in metres along
/// the surface, v up wherever a face stands: rounded box faces by their flat coordinates (Z
/// and Y on the X faces, X and Y on the Z faces, X and Z on top and bottom), extrusion caps by
/// X and Y, extrusion sides by the length along Z (u) and around the outline (v), lathes by
/// the arc about Y at the profile's widest radius (u) and the length along the profile (v).

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/primitive_mesh_data.hpp"
#include "engine/render_data/mesh_shape.hpp"

namespace rg {

/// A box `size` across centred on the origin, edges and corners rounded by `radius` in
/// `segments` steps each: six faces of (2 × (segments + 1))² vertices, fewer where the
/// rounding meets across a side (radius half that side).
MeshData make_rounded_box(glm::vec3 size, float radius, int segments);

/// The polygon `outline` (in XY, either turning) pushed from z = -depth/2 to +depth/2: one flat
/// quad per edge and both caps triangulated (n - 2 triangles each for n points).
MeshData make_extrusion(const std::vector<glm::vec2>& outline, float depth);

/// The profile ([radius, y] points) turned about Y in `segments` steps: one band per pair of
/// neighbouring points, its normals flat along the profile and round about Y; bands touching
/// the axis close in triangles.
MeshData make_lathe(const std::vector<glm::vec2>& profile, int segments);

/// The mesh of `shape` by its kind; empty for kind none or parameters shape_problem refuses.
MeshData make_shape_mesh(const MeshShape& shape);

}  // namespace rg
