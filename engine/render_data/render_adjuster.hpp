#pragma once
/// RenderAdjuster: a behaviour that changes how the MeshRenderers of its object and of the
/// objects below it are drawn, and may hand the renderer meshes of its own, without the
/// renderer knowing what kind of behaviour it is (a highlight flashing over a pickup, a pane
/// drawn as glass, the shards of a broken pane).
///
///     class Glow : public RenderAdjuster {
///         void adjust_rendering(RenderAdjustment& a) const override { a.tint = Color::white(); }
///     };
///
/// Who calls when: the renderer keeps the active, enabled adjusters in a set and, once per
/// rendered frame (after late_update), calls `adjust_rendering` on each in hierarchy order
/// with a cleared RenderAdjustment, before it gathers the renderers. The call only reads: it
/// must not create, destroy, move or switch objects or components.
///
/// Covered renderers: every MeshRenderer on the adjuster's object or below it, on an active
/// object. Where several adjusters set the same part of the look (tint, glass, own matrix) for
/// one renderer, the last of them in hierarchy order wins: the nearest one above it. A
/// renderer is first drawn as glass, then tinted.

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/render_data/mesh_renderer.hpp"

namespace rg {

/// How covered renderers are drawn as glass.
enum class GlassLook {
    none,     ///< as their material says
    clear,    ///< alpha-blended, alpha at most 0.35, no shadow cast
    cracked,  ///< alpha-blended over the "builtin:cracks" pattern, alpha at least 0.6, no shadow
    hidden,   ///< not drawn at all (a pane that has shattered)
};

/// A mesh an adjuster draws besides the renderers it covers, drawn as given.
struct AdjusterMesh {
    PrimitiveMesh mesh = PrimitiveMesh::box;
    Material material;
    glm::mat4 model{1.0f};  ///< world matrix of the unit mesh
    bool cast_shadows = false;
    bool receive_shadows = false;
};

/// What one adjuster asks for this frame; every field starts empty.
struct RenderAdjustment {
    /// Multiplies the covered renderers' colour (rgb; alpha stays) and adds
    /// tint.rgb × 0.35 × tint.a to their emissive colour as a glow. Empty: no tint.
    std::optional<Color> tint;
    GlassLook glass = GlassLook::none;
    /// For the covered renderers on the adjuster's own object only: the world matrix to draw
    /// them with instead of their object's (a pane stretched over its collider).
    std::optional<glm::mat4> own_model;
    /// Drawn this frame, in this order, before any renderer.
    std::vector<AdjusterMesh> meshes;
};

class RenderAdjuster : public Behaviour {
public:
    /// Fills `adjustment` (cleared by the caller) with this frame's look; see above.
    virtual void adjust_rendering(RenderAdjustment& adjustment) const = 0;
};

/// `material` drawn as `look` (see GlassLook): clear caps alpha at 0.35; cracked sets the
/// "builtin:cracks" pattern and raises alpha to at least 0.6 (an opaque material's alpha is
/// taken as 0.35 first); both make it alpha-blended. none and hidden return it unchanged.
Material as_glass(Material material, GlassLook look);

/// Plain window glass, pale blue at alpha 0.45, alpha-blended: for a pane with no renderer of
/// its own.
Material plain_glass_material();

}  // namespace rg
