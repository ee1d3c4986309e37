#pragma once
/// The built-in surface textures: "builtin:asphalt", "builtin:concrete", "builtin:brick",
/// "builtin:metal", "builtin:glass", "builtin:grass", "builtin:tiles" and "builtin:road_lines",
/// made here as RGBA8 images with no GL, so the renderer makes each once at first use and
/// tests read the texels.
///
/// Each image is square, `surface_pattern_size` texels across, and seamless: its last column
/// meets its first and its last row its first as any two neighbours do, so tiled materials
/// (Material::tiling) show no seam. Each is the same texels every time (no random state).
/// Colours are the surface's own (dark grey asphalt, red brick); the material colour
/// multiplies them, so white shows the surface as made and a tint recolours it.
///
/// Size at tiling 1 on coordinates in metres (generated shapes): one repeat is 1 m × 1 m for
/// each pattern, so bricks are 25 cm × 12.5 cm and tiles 25 cm square. "builtin:road_lines"
/// is one whole road across u (a solid edge line near either side, a dashed line in the
/// middle) and one dash and its gap along v: on a road 8 m wide and 120 m long, made of a
/// plane scaled [0.8, 1, 12], use tiling [1, 20] for a 3 m dash every 6 m.
/// All are opaque except glass, whose alpha lies between about 0.25 and 0.6 (a blended
/// material shows what is behind it).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rg {

/// Texels along each edge of a surface pattern (a power of two, for mip-maps).
inline constexpr int surface_pattern_size = 256;

/// The names a material's `texture` may give for a surface pattern.
inline constexpr std::array<std::string_view, 8> surface_pattern_names = {
    "builtin:asphalt", "builtin:concrete", "builtin:brick", "builtin:metal",
    "builtin:glass",   "builtin:grass",    "builtin:tiles", "builtin:road_lines"};

/// True if `name` is one of surface_pattern_names.
bool is_surface_pattern(std::string_view name);

/// The texels of pattern `name`, row by row from v = 0 up, four bytes (RGBA) each:
/// surface_pattern_size² × 4 bytes. Empty for a name that is not a surface pattern.
std::vector<std::uint8_t> make_surface_pattern(std::string_view name);

}  // namespace rg
