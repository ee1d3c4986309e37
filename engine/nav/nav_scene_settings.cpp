/*
 * Turns the JSON of a scene's navigation settings into typed settings plus a list of messages. The
 * result starts as all defaults, and each key overwrites its own field only once its value has
 * passed the checks, so one bad key never disturbs the others. Plain bake numbers go through a
 * table of key, field and range; the cache flag and the two crowd limits are handled by name
 * before it.
 */
#include "engine/nav/nav_scene_settings.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/content/content_text.hpp"

namespace rg {

namespace {

struct Range {
    double min;
    // Whether min itself is allowed: cell_size takes 0.01 but not 0, while max_climb takes 0.
    bool min_inclusive;
    double max;  // inclusive
    const char* text;
    // A NaN fails both comparisons, so it counts as out of range.
    bool contains(double v) const { return (min_inclusive ? v >= min : v > min) && v <= max; }
};

struct NumberSetting {
    const char* key;
    // The field this key fills; the same pointer picks the default out of a fresh NavBuildSettings
    // for the message.
    float NavBuildSettings::*member;
    Range range;
};

// Recast divides by the agent and cell sizes, so those must be above zero.
constexpr NumberSetting number_settings[] = {
    {"agent_radius", &NavBuildSettings::agent_radius, {0.0, false, 100.0, "above 0 and at most 100"}},
    {"agent_height", &NavBuildSettings::agent_height, {0.0, false, 100.0, "above 0 and at most 100"}},
    {"max_climb", &NavBuildSettings::max_climb, {0.0, true, 100.0, "from 0 to 100"}},
    {"max_slope", &NavBuildSettings::max_slope_degrees, {0.0, true, 90.0, "from 0 to 90"}},
    {"cell_size", &NavBuildSettings::cell_size, {0.0, false, 10.0, "above 0 and at most 10"}},
    {"cell_height", &NavBuildSettings::cell_height, {0.0, false, 10.0, "above 0 and at most 10"}},
    {"min_region_area", &NavBuildSettings::min_region_area, {0.0, true, 1.0e6, "from 0 to 1000000"}},
};

// The text is written by hand, so a changed limit must be changed here too; the static_assert
// below stops the build until it is.
constexpr Range max_agents_range{1.0, true, NavCrowdSettings::max_agents_limit, "a whole number from 1 to 8192"};
constexpr Range max_agent_radius_range{0.0, false, NavCrowdSettings::max_agent_radius_limit, "above 0 and at most 10"};
static_assert(NavCrowdSettings::max_agents_limit == 8192 && NavCrowdSettings::max_agent_radius_limit == 10.0f,
              "the range texts above name the limits");

// Six significant digits hide the float rounding: a default of 0.4f widens to 0.4000000059 and
// still prints as 0.4.
std::string format_number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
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
    // The number at `where`, if it is one within `range` (and whole, if asked); otherwise one
    // message saying what it must be and that `fallback` is used.
    const auto number = [&](const nlohmann::json& value, const std::string& where, const Range& range, bool whole,
                            double fallback) -> std::optional<double> {
        // The fallback only appears in the message. The field already holds its default, and
        // returning nullopt leaves it alone.
        const std::string using_default = "; using " + format_number(fallback);
        if (!value.is_number()) {
            problem(where, "must be a number" + using_default);
            return std::nullopt;
        }
        const double v = value.get<double>();
        // For a whole-number setting 2048.0 passes and 2.5 does not, as its floor is 2.
        if (!range.contains(v) || (whole && v != std::floor(v))) {
            problem(where, "is " + value.dump() + ", must be " + range.text + using_default);
            return std::nullopt;
        }
        return v;
    };
    const NavBuildSettings defaults;
    for (const auto& [key, value] : navigation.items()) {
        const std::string where = place + "/" + pointer_step(key);
        if (key == "cache") {
            if (value.is_boolean()) out.settings.use_cache = value.get<bool>();
            else problem(where, "must be true or false; not caching");
            continue;
        }
        if (key == "max_agents") {
            if (auto v = number(value, where, max_agents_range, true, NavCrowdSettings::default_max_agents))
                out.settings.crowd.max_agents = static_cast<int>(*v);
            continue;
        }
        if (key == "max_agent_radius") {
            if (auto v = number(value, where, max_agent_radius_range, false, NavCrowdSettings::default_max_agent_radius))
                out.settings.crowd.max_agent_radius = static_cast<float>(*v);
            continue;
        }
        const NumberSetting* setting = nullptr;
        // The keys in the table are distinct, so at most one row matches.
        for (const NumberSetting& s : number_settings)
            if (key == s.key) setting = &s;
        if (!setting) {
            problem(where, "unknown navigation setting; ignored");
            continue;
        }
        if (auto v = number(value, where, setting->range, false, defaults.*(setting->member)))
            out.settings.build.*(setting->member) = static_cast<float>(*v);
    }
    return out;
}

}  // namespace rg
