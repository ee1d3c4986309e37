#include "game/enemies/zombie_ai_v2.hpp"

namespace game {

void ZombieAIv2::NotifyMeOnDisable(rg::GameObject* node) {
    (void)node;
}

void ZombieAIv2::Kill() {}

void ZombieAIv2::KillGrenade() {}

}  // namespace game
