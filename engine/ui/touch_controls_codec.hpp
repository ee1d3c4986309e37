#pragma once
/// How content files write a ButtonBinding of touch_controls.hpp. Included by the .cpp files
/// that describe fields of that type.

#include <string>

#include "engine/reflect/field_codec.hpp"
#include "engine/ui/touch_controls.hpp"

namespace rg {

template <>
struct FieldCodec<ButtonBinding> {
    static std::string type_name() { return "button binding"; }
    static std::string read(const json& j, ButtonBinding& v, FieldReadContext& ctx);
    static json write(const ButtonBinding& v);
    static void remap(ButtonBinding&, const ObjectRemap&) {}
};

}  // namespace rg
