#pragma once
// Markers that level authors place in wave templates; they do nothing in play.

#include "engine/object/behaviour.hpp"

namespace game {

class WaitTillKilled : public rg::Behaviour {};

class UnlockNextGun : public rg::Behaviour {};

}  // namespace game
