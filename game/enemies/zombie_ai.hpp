#pragma once
// ZombieAI: the older zombie behaviour. Cross-folder API (the wave triggers adjust its health
// and speed and hold it back); the owner of game/enemies completes the class.

#include "engine/object/behaviour.hpp"

namespace game {

class ZombieAI : public rg::Behaviour {
public:
    float extraHeath = 0.0f;
    float speed = 0.0f;
};

}  // namespace game
