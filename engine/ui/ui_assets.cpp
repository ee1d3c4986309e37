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

}  // namespace rg
