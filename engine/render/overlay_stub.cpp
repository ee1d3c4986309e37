// Stand-in for the overlay renderer while engine/render/overlay/ has no sources: draws nothing.
#include "engine/render/overlay/overlay_renderer.hpp"

namespace rg {

struct OverlayRenderer::State {};

OverlayRenderer::OverlayRenderer() = default;
OverlayRenderer::~OverlayRenderer() = default;

int OverlayRenderer::draw(Engine&, const OverlayFrame&) { return 0; }

}  // namespace rg
