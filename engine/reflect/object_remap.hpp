#pragma once
/// The map a hierarchy clone fills and reference fields are re-pointed by: each source object
/// or component -> its clone (see FieldCodec::remap and clone_tree).

#include <unordered_map>

namespace rg {

class Object;

/// Clone map: source object or component -> its clone.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

}  // namespace rg
