/*
 * Turns the type registry's records into JSON on a stream, either from a registry the caller
 * passes in or from an engine set up just to fill one. A field's optional properties are left out
 * when unset rather than written as null, so a reader has to test for the key.
 */
#include "app/describe_types.hpp"

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/setup/engine_services.hpp"
#include "game/register_game_types.hpp"

namespace rg::app {

void describe_types(const TypeRegistry& types, std::ostream& out) {
    nlohmann::json all = nlohmann::json::object();
    for (const std::string& name : types.names()) {
        const TypeInfo* info = types.find(name);
        if (!info) continue;
        nlohmann::json fields = nlohmann::json::array();
        for (const FieldInfo& f : info->fields) {
            nlohmann::json field = {{"name", f.name}, {"type", f.type_name}, {"number", f.takes_limits}};
            // Tests whether a limit is set, not its value, so a minimum of 0 is still written.
            if (f.min) field["min"] = *f.min;
            if (f.max) field["max"] = *f.max;
            if (f.min_exclusive) field["min_exclusive"] = true;
            if (!f.units.empty()) field["units"] = f.units;
            if (!f.default_value.is_null()) field["default"] = f.default_value;
            fields.push_back(std::move(field));
        }
        all[name] = {{"behaviour", info->is_behaviour}, {"fields", std::move(fields)}};
    }
    out << all.dump(1) << std::endl;
}

int run_describe_types(const std::filesystem::path& content, std::ostream& out) {
    Engine engine;
    install_engine_services(engine, EngineServicesOptions{.content_root = content, .real_audio = false});
    game::install_game(engine);
    // Comes after install_game, so that the game's own types are listed too.
    describe_types(engine.types(), out);
    return 0;
}

}  // namespace rg::app
