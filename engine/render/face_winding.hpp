#pragma once
/// Which way the primitives' triangles turn on screen, so back faces can be culled under any
/// camera. The meshes turn counter-clockwise about their outward side in world terms
/// (primitive_mesh_data.hpp); whether that reads as counter-clockwise in the window depends
/// on the projection's handedness (the main camera's left-handed projection mirrors it, the
/// sun's right-handed one does not) and on the placement (a negative scale mirrors it again).

#include <glm/mat4x4.hpp>

namespace rg {

/// True when, through `view_projection`, a triangle whose outward side faces the viewer turns
/// counter-clockwise in window coordinates (GL_CCW is then the front face); false when it
/// turns clockwise. Worked out from the matrix itself: needs an invertible view-projection
/// whose depth grows away from the viewer (depth test GL_LESS).
bool outside_faces_turn_counter_clockwise(const glm::mat4& view_projection);

/// True when `model` mirrors what it places (its 3×3 part has a negative determinant): its
/// triangles then turn the other way on screen.
bool mirrors(const glm::mat4& model);

}  // namespace rg
