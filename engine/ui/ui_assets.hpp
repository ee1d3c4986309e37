#pragma once
/// Sprites and fonts named by asset, as widget fields hold them.
///
///     "sprite": "ui/icons/grenade"     // content/ui/icons/grenade.png; or null: no sprite
///     "font": "ui/fonts/stencil"       // content/ui/fonts/stencil.ttf; or null: the default font
///
/// Reading a file checks that the asset's file is there; the renderer loads it when it first
/// draws the widget. Game code swaps icons by assigning another `SpriteRef::named(...)`; two
/// references are equal when they name the same asset. The codecs are in ui_assets_codec.hpp.
///
/// A sprite may instead show what a camera draws into its render texture (a scope's picture):
///
///     "sprite": "rendertarget:ScopeView"  // the camera whose "target_texture" is "ScopeView"
///
/// No file is looked for. Until that camera first draws (or while none draws that name), the
/// widget shows its plain colour. Mesh materials name render textures the same way.

#include <string>
#include <string_view>

namespace rg {

/// The prefix of a sprite or material texture that names a camera's render texture.
inline constexpr std::string_view render_target_prefix = "rendertarget:";

/// The render texture `name` shows ("rendertarget:ScopeView" gives "ScopeView"); empty when
/// `name` is an image asset, or the prefix alone.
inline std::string_view render_target_name(std::string_view name) {
    return name.starts_with(render_target_prefix) ? name.substr(render_target_prefix.size()) : std::string_view{};
}

struct SpriteRef {
    /// Asset name under content/ without the ".png" extension, or "rendertarget:<name>" (above);
    /// empty for no sprite.
    std::string asset;

    static SpriteRef named(std::string asset_name) { return SpriteRef{std::move(asset_name)}; }
    bool set() const { return !asset.empty(); }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

struct FontRef {
    /// Asset name under content/ without the ".ttf" extension; empty for the default font.
    std::string asset;

    static FontRef named(std::string asset_name) { return FontRef{std::move(asset_name)}; }
    bool set() const { return !asset.empty(); }
    friend bool operator==(const FontRef&, const FontRef&) = default;
};

}  // namespace rg
