/*
 * Looks up float accessors by exact type and property name, copying both into the map's key.
 */
#include "engine/anim/float_properties.hpp"

namespace rg {

const FloatAccessor* FloatProperties::find(std::string_view type_name, std::string_view property) const {
    auto it = accessors_.find(std::pair<std::string, std::string>(type_name, property));
    return it == accessors_.end() ? nullptr : &it->second;
}

}  // namespace rg
