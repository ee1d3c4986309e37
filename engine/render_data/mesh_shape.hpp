#pragma once
/// MeshShape: a mesh a MeshRenderer builds from a few numbers instead of a primitive, for level
/// geometry and props. Content writes it as the renderer's "shape" (all lengths in metres, at
/// the object's scale 1, centred on the object as the primitives are; Y up):
///
///     "shape": {"kind": "rounded_box", "size": [2, 1, 1], "radius": 0.1, "segments": 3}
///         a box `size` across with every edge and corner rounded by `radius` (above 0, at
///         most half the smallest side), each rounding in `segments` steps (1 to 16).
///     "shape": {"kind": "extrusion", "outline": [[0, 0], [0.3, 0], [0.3, 0.15], [0, 0.15]], "depth": 10}
///         the polygon `outline` (points [x, y], 3 to 256, either turning, not crossing itself)
///         drawn in the XY plane and pushed `depth` along Z, from -depth/2 to +depth/2: kerbs,
///         steps, ramps, wedges, arches, roof profiles. Flat sides, closed by both caps.
///     "shape": {"kind": "lathe", "profile": [[0, 0], [0.15, 0], [0.06, 0.3], [0.05, 4], [0, 4]], "segments": 12}
///         the profile (points [radius, y], 2 to 256, radius at least 0) turned about Y in
///         `segments` steps (3 to 64, default 16): posts, barrels, tanks, tyres, hubs. A
///         profile that starts and ends on the axis (radius 0), or ends where it starts (a
///         ring: a tyre's section), is closed; any other is an open sheet, drawn from both
///         sides. List the points from the bottom up the outside (or the other way round:
///         either turn faces out). Use a multiple of 4 segments to reach ±radius on X and Z.
///
/// Without "shape" (kind `none`) the renderer draws its `mesh` primitive, as before shapes
/// existed. A shape's texture coordinates are in metres along its surfaces (see
/// Material::tiling). Parameters outside these limits are refused the way numbers outside a
/// field's limits are: one warning naming the file, the place and the reason, and the renderer
/// keeps the shape it had (usually none: its primitive).
///
/// Renderers whose shapes have equal parameters share one mesh on the GPU and are instanced
/// together, so forty lamp posts of one shape are one draw call. `id()` names the shared mesh.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rg {

enum class ShapeKind { none, rounded_box, extrusion, lathe };

constexpr std::array<std::pair<std::string_view, ShapeKind>, 4> enum_entries(ShapeKind) {
    return {{{"none", ShapeKind::none},
             {"rounded_box", ShapeKind::rounded_box},
             {"extrusion", ShapeKind::extrusion},
             {"lathe", ShapeKind::lathe}}};
}

/// Limits of the parameters (inclusive).
inline constexpr int max_shape_points = 256;
inline constexpr int max_rounding_segments = 16;
inline constexpr int min_lathe_segments = 3;
inline constexpr int max_lathe_segments = 64;
inline constexpr float max_shape_extent = 10000.0f;  ///< metres, any size, depth or coordinate

struct MeshShape {
    ShapeKind kind = ShapeKind::none;
    glm::vec3 size{1.0f};          ///< rounded_box: extent along X, Y, Z
    float radius = 0.1f;           ///< rounded_box: rounding of edges and corners
    int segments = 4;              ///< rounded_box: steps per rounding; lathe: steps about Y (content: 16 unless given)
    std::vector<glm::vec2> outline;  ///< extrusion: [x, y] points of the polygon
    float depth = 1.0f;            ///< extrusion: length along Z
    std::vector<glm::vec2> profile;  ///< lathe: [radius, y] points, bottom first

    /// The parameters that matter for `kind` are equal (others are ignored).
    bool same_as(const MeshShape& other) const;
    /// True for shapes with no open edge: rounded boxes, extrusions, and lathes whose profile
    /// starts and ends on the axis or ends where it starts. Open ones are drawn from both sides.
    bool closed() const;
    /// The id of the shared mesh of these parameters: 0 for `none`, else the same number for
    /// every shape the same_as this one, for the life of the program. Looked up once and kept:
    /// change a drawn shape by assigning a new MeshShape, not by editing its members.
    std::uint32_t id() const;

private:
    mutable std::uint32_t id_ = 0;
};

/// "" if `shape`'s parameters lie within the limits above, else the reason in the loader's
/// words ("outline has 2 points, needs at least 3").
std::string shape_problem(const MeshShape& shape);

/// The parameters of the shape with id `id` (from MeshShape::id); kind `none` for 0 or an id
/// never given out.
MeshShape shape_of_id(std::uint32_t id);

}  // namespace rg
