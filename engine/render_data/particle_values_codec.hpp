#pragma once
/// How content files write the particle value types of particle_values.hpp (the formats are
/// described there). Included by the .cpp files that describe fields of these types.

#include <string>

#include "engine/reflect/field_codec.hpp"
#include "engine/render_data/particle_values.hpp"

namespace rg {

template <>
struct FieldCodec<FloatRange> {
    static std::string type_name() { return "number or [min, max]"; }
    static std::string read(const json& j, FloatRange& v, FieldReadContext& ctx);
    static json write(const FloatRange& v);
    static void remap(FloatRange&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<ParticleBurst> {
    static std::string type_name() { return "burst"; }
    static std::string read(const json& j, ParticleBurst& v, FieldReadContext& ctx);
    static json write(const ParticleBurst& v);
    static void remap(ParticleBurst&, const ObjectRemap&) {}
};

template <>
struct FieldCodec<ColorGradient> {
    static std::string type_name() { return "gradient"; }
    static std::string read(const json& j, ColorGradient& v, FieldReadContext& ctx);
    static json write(const ColorGradient& v);
    static void remap(ColorGradient&, const ObjectRemap&) {}
};

}  // namespace rg
