/*
 * Reads sprite and font names from JSON into a widget's string, returning an error text or an
 * empty string. The target changes only on success.
 */
#include "engine/ui/ui_assets.hpp"
#include "engine/ui/ui_assets_codec.hpp"

namespace rg {

std::string read_ui_asset_name(const json& j, std::string& asset, FieldReadContext& ctx, const char* extension) {
    if (j.is_null()) {
        asset.clear();
        return {};
    }
    if (!j.is_string()) return codec_detail::expected("an asset name or null", j);
    std::string name = j.get<std::string>();
    if (auto refused = ctx.check_asset(name, extension); !refused.empty()) return refused;
    asset = std::move(name);
    return {};
}

std::string read_sprite_name(const json& j, std::string& asset, FieldReadContext& ctx) {
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (name.starts_with(render_target_prefix)) {
            // The prefix alone is refused. "rendertarget:ScopeView" is stored whole, since
            // `render_target_name` needs the prefix to tell it from an image asset.
            if (render_target_name(name).empty())
                return "names no render texture after \"" + std::string(render_target_prefix) + "\"";
            asset = name;
            return {};
        }
    }
    return read_ui_asset_name(j, asset, ctx, ".png");
}

}  // namespace rg
