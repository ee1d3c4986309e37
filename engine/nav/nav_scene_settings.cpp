#include "engine/nav/nav_scene_settings.hpp"

#include <cstdio>

#include "engine/content/content_text.hpp"

namespace rg {

namespace {

struct NumberSetting {
    const char* key;
    float NavBuildSettings::*member;
    double min;
    bool min_inclusive;
    double max;  // inclusive
    const char* range_text;
};

// Recast divides by the agent and cell sizes, so those must be above zero.
constexpr NumberSetting number_settings[] = {
    {"agent_radius", &NavBuildSettings::agent_radius, 0.0, false, 100.0, "above 0 and at most 100"},
    {"agent_height", &NavBuildSettings::agent_height, 0.0, false, 100.0, "above 0 and at most 100"},
    {"max_climb", &NavBuildSettings::max_climb, 0.0, true, 100.0, "from 0 to 100"},
    {"max_slope", &NavBuildSettings::max_slope_degrees, 0.0, true, 90.0, "from 0 to 90"},
    {"cell_size", &NavBuildSettings::cell_size, 0.0, false, 10.0, "above 0 and at most 10"},
    {"cell_height", &NavBuildSettings::cell_height, 0.0, false, 10.0, "above 0 and at most 10"},
    {"min_region_area", &NavBuildSettings::min_region_area, 0.0, true, 1.0e6, "from 0 to 1000000"},
};

std::string format_number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

NavSceneSettingsRead read_nav_scene_settings(const nlohmann::json& navigation, std::string_view file) {
    NavSceneSettingsRead out;
    const std::string place = "/settings/navigation";
    const auto problem = [&](const std::string& where, const std::string& reason) {
        out.errors.push_back(std::string(file) + ": " + where + ": " + reason);
    };
    if (!navigation.is_object()) {
        problem(place, "must be an object; baking with default settings");
        return out;
    }
    const NavBuildSettings defaults;
    for (const auto& [key, value] : navigation.items()) {
        const std::string where = place + "/" + pointer_step(key);
        if (key == "cache") {
            if (value.is_boolean()) out.settings.use_cache = value.get<bool>();
            else problem(where, "must be true or false; not caching");
            continue;
        }
        const NumberSetting* setting = nullptr;
        for (const NumberSetting& s : number_settings)
            if (key == s.key) setting = &s;
        if (!setting) {
            problem(where, "unknown navigation setting; ignored");
            continue;
        }
        const std::string fallback = "; using " + format_number(defaults.*(setting->member));
        if (!value.is_number()) {
            problem(where, "must be a number" + fallback);
            continue;
        }
        const double v = value.get<double>();
        const bool above_min = setting->min_inclusive ? v >= setting->min : v > setting->min;
        if (!above_min || v > setting->max) {
            problem(where, "is " + value.dump() + ", must be " + setting->range_text + fallback);
            continue;
        }
        out.settings.build.*(setting->member) = static_cast<float>(v);
    }
    return out;
}

}  // namespace rg
