#pragma once
// The light a light effect drives: the Light on the behaviour's own object. A missing one is a
// scene fault: one log line naming the behaviour and the object, and the effect stays idle.

#include <string_view>

#include "engine/object/ref.hpp"

namespace rg {
class Behaviour;
class Light;
}  // namespace rg

namespace game {

rg::Ref<rg::Light> own_light(rg::Behaviour& effect, std::string_view type_name);

}  // namespace game
