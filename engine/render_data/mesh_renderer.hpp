#pragma once
/// MeshRenderer: one primitive mesh, or one generated shape (MeshShape), drawn at its object's world transform, with a material of
/// its own. This is the data the renderer reads after late_update; nothing here draws, so
/// headless runs and tests use it freely. Visible while the behaviour is enabled and its object
/// active ("enabled" in content files). Bodies, props and effects are composed in templates
/// from several objects, each with one MeshRenderer.
///
/// Primitive sizes at scale 1 (centred on the object, Y up): box 1×1×1, sphere diameter 1,
/// capsule diameter 1 and height 2 along Y, cylinder diameter 1 and height 2 along Y, plane
/// 10×10 in XZ facing +Y, quad 1×1 in XY facing -Z (towards a camera looking along +Z).
///
/// A `shape` other than none (content: "shape", see mesh_shape.hpp) is drawn instead of `mesh`.
///
/// Renderers that share a mesh (a primitive, or a shape's parameters) and a blend mode are drawn together in one instanced call, so
/// a hundred zombies from one template cost what one costs in draw calls.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/color.hpp"
#include "engine/render_data/mesh_shape.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class PrimitiveMesh { box, sphere, capsule, cylinder, plane, quad };

constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 6> enum_entries(PrimitiveMesh) {
    return {{{"box", PrimitiveMesh::box},
             {"sphere", PrimitiveMesh::sphere},
             {"capsule", PrimitiveMesh::capsule},
             {"cylinder", PrimitiveMesh::cylinder},
             {"plane", PrimitiveMesh::plane},
             {"quad", PrimitiveMesh::quad}}};
}

/// How a material meets what is already drawn: `opaque` writes depth (alpha below `cutoff` is
/// discarded), `alpha` blends by alpha, `additive` adds its colour (fire, flashes).
enum class BlendMode { opaque, alpha, additive };

constexpr std::array<std::pair<std::string_view, BlendMode>, 3> enum_entries(BlendMode) {
    return {{{"opaque", BlendMode::opaque}, {"alpha", BlendMode::alpha}, {"additive", BlendMode::additive}}};
}

/// Where a material's texture coordinates come from: `mesh` the mesh's own (the primitives run
/// 0 to 1 across each face, in an orientation of their own per face; shapes are in metres),
/// `metres` the object's own axes in metres at its world scale, projected along the axis its
/// surface faces most: Z and Y on faces turned to ±X, X and Z on faces turned up or down, X
/// and Y on faces turned to ±Z. `metres` shows a wall of any size with level courses of
/// bricks and a street of any size at the same grain, and keeps one draw call for boxes of
/// many sizes.
enum class TextureSpace { mesh, metres };

constexpr std::array<std::pair<std::string_view, TextureSpace>, 2> enum_entries(TextureSpace) {
    return {{{"mesh", TextureSpace::mesh}, {"metres", TextureSpace::metres}}};
}

/// The look of one renderer. Each renderer owns its copy, so changing one zombie's material
/// never changes another's.
struct Material {
    Color colour = Color::white();
    Color emissive = Color::black();  ///< added unlit, so it glows in the dark
    /// Alpha cut-off level: texels whose alpha is below it are not drawn. 0 shows everything,
    /// 1 nothing. Named "_Cutoff" for `set_float`.
    float cutoff = 0.0f;
    BlendMode blend = BlendMode::opaque;
    /// Texture: an image asset name under content/, a built-in pattern ("builtin:radial" alpha
    /// falling from 1 at the centre to 0 at the rim, "builtin:vertical" alpha 0 at the bottom
    /// to 1 at the top), a built-in surface ("builtin:asphalt", "builtin:concrete",
    /// "builtin:brick", "builtin:metal", "builtin:glass", "builtin:grass", "builtin:tiles",
    /// "builtin:road_lines": seamless, 1 m per repeat, multiplied by `colour`; see
    /// engine/render/surface_patterns.hpp), "rendertarget:<name>" for the picture of the camera
    /// whose `target_texture` is <name> (plain white until it first draws), or "" for plain colour.
    std::string texture;
    /// Texture repeats across the texture coordinates: u and v are multiplied by `tiling` and
    /// then moved by `offset` (both in repeats). The primitives run 0 to 1 across each face,
    /// so a plane scaled to 200 m with tiling [50, 50] shows the texture every 4 m; generated
    /// shapes (MeshShape) and `texture_space` metres give coordinates in metres, so tiling
    /// [0.5, 0.5] repeats every 2 m. On a primitive in mesh space, [1, 1] and [0, 0] show the
    /// texture once, edges clamped, as before tiling existed; anything else repeats it.
    /// "tiling" and "tiling_offset" in content files.
    glm::vec2 tiling{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    /// Texture coordinates of the mesh, or in metres (then `tiling` [1, 1] is one repeat per
    /// metre). "texture_space" in content files: "mesh" (default) or "metres".
    TextureSpace texture_space = TextureSpace::mesh;
    /// True when the texture repeats: `tiling` or `offset` differ from the once-across
    /// default, or the coordinates are in metres.
    bool tiled() const {
        return tiling != glm::vec2(1.0f) || offset != glm::vec2(0.0f) || texture_space == TextureSpace::metres;
    }
    /// Any other named shader parameter, for shaders that read one.
    std::vector<std::pair<std::string, float>> floats;

    /// Sets a named parameter; "_Cutoff" sets `cutoff`.
    void set_float(std::string_view name, float value);
    /// Reads a named parameter; "_Cutoff" reads `cutoff`; an unknown name reads `fallback`.
    float get_float(std::string_view name, float fallback = 0.0f) const;
};

class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::box;
    /// Drawn instead of `mesh` unless its kind is none (the default).
    MeshShape shape;
    Material material;
    bool cast_shadows = true;
    bool receive_shadows = true;

    static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace rg
