#pragma once
/// Sprites and fonts named by asset, as widget fields hold them.
///
///     "sprite": "ui/icons/grenade"     // content/ui/icons/grenade.png; or null: no sprite
///     "font": "ui/fonts/stencil"       // content/ui/fonts/stencil.ttf; or null: the default font
///
/// Reading a file checks that the asset's file is there; the renderer loads it when it first
/// draws the widget. Game code swaps icons by assigning another `SpriteRef::named(...)`; two
/// references are equal when they name the same asset. The codecs are in ui_assets_codec.hpp.

#include <string>


namespace rg {

struct SpriteRef {
    /// Asset name under content/ without the ".png" extension; empty for no sprite.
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
