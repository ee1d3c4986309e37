#pragma once
// The game's part of the state hash: what the engine's object walk cannot see (health, score,
// rounds in the clips), registered with the engine's StateHashContributions.

namespace rg {
class Engine;
}

namespace rg::app {

/// Registers the score, every enemy's and destructible's health and alive flag, and every
/// weapon's clip. Call once at set-up, after the game is installed.
void register_game_state_hash(rg::Engine& engine);

}  // namespace rg::app
