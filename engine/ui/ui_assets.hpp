#pragma once
/// Sprites and fonts named by asset, as widget fields hold them.
///
///     "sprite": "ui/icons/grenade"     // content/ui/icons/grenade.png; or null: no sprite
///     "font": "ui/fonts/stencil"       // content/ui/fonts/stencil.ttf; or null: the default font
///
/// Reading a file checks that the asset's file is there; the renderer loads it when it first
/// draws the widget. Game code swaps icons by assigning another `SpriteRef::named(...)`; two
/// references are equal when they name the same asset.

#include <string>

#include "engine/reflect/field_codec.hpp"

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

/// Reads an asset name or null into `asset`, checking the file with extension `extension`.
std::string read_ui_asset_name(const json& j, std::string& asset, FieldReadContext& ctx, const char* extension);

template <>
struct FieldCodec<SpriteRef> {
    static std::string type_name() { return "sprite"; }
    static std::string read(const json& j, SpriteRef& v, FieldReadContext& ctx) {
        return read_ui_asset_name(j, v.asset, ctx, ".png");
    }
    static json write(const SpriteRef& v) { return v.set() ? json(v.asset) : json(nullptr); }
    static void remap(SpriteRef&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<FontRef> {
    static std::string type_name() { return "font"; }
    static std::string read(const json& j, FontRef& v, FieldReadContext& ctx) {
        return read_ui_asset_name(j, v.asset, ctx, ".ttf");
    }
    static json write(const FontRef& v) { return v.set() ? json(v.asset) : json(nullptr); }
    static void remap(FontRef&, const ObjectRemap&) {}
};

}  // namespace rg
