#pragma once
/// How content files write the sprites and fonts of ui_assets.hpp (the formats are described
/// there). Included by the .cpp files that describe fields of these types.

#include <string>

#include "engine/reflect/field_codec.hpp"
#include "engine/ui/ui_assets.hpp"

namespace rg {

/// Reads an asset name or null into `asset`, checking the file with extension `extension`.
std::string read_ui_asset_name(const json& j, std::string& asset, FieldReadContext& ctx, const char* extension);
/// The same for a sprite, which may also name a camera's render texture ("rendertarget:<name>",
/// not checked against files; the name after the prefix must not be empty).
std::string read_sprite_name(const json& j, std::string& asset, FieldReadContext& ctx);

template <>
struct FieldCodec<SpriteRef> {
    static std::string type_name() { return "sprite"; }
    static std::string read(const json& j, SpriteRef& v, FieldReadContext& ctx) {
        return read_sprite_name(j, v.asset, ctx);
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
