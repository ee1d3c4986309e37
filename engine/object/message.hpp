#pragma once
/// The argument of a by-name message, delayed call or routine started by name.

#include <string>
#include <variant>

#include <glm/vec3.hpp>

namespace rg {

class GameObject;
class Component;

/// Nothing, or one value. Objects travel as raw pointers: a message is delivered at once, so
/// the pointer never outlives the call.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, GameObject*, Component*>;

}  // namespace rg
