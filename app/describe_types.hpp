#pragma once
// `rearguard --describe-types`: the component types content may use, with their fields, as the
// type registry describes them. Content tools (the value fuzzer, tools/value_fuzz.py) read it.

#include <filesystem>
#include <iosfwd>

namespace rg {
class TypeRegistry;
}

namespace rg::app {

/// Writes every registered type as one JSON object, sorted by type name:
/// {"ZombieAIv2": {"behaviour": true, "fields": [{"name": "speed", "type": "float",
/// "number": true, "min": 0, "default": 1.2, "units": "metres per second"}, ...]}, ...}.
/// "min" and "max" appear only for fields with limits, "min_exclusive" only when true.
void describe_types(const TypeRegistry& types, std::ostream& out);

/// Sets up an engine as the content check does (engine services with the silent sound device,
/// the game's types) and describes its types on `out`. Returns 0.
int run_describe_types(const std::filesystem::path& content, std::ostream& out);

}  // namespace rg::app
