#pragma once
/// LevelHud: the in-game HUD as the level manager knows it. The HUD behaviour on "#GUI"
/// (GUIManager, game/ui) implements it; the level manager finds it at the level start with
/// ContractRef<LevelHud>::on(gui) and keeps it as `GUIManager`. Nothing is asked of it yet:
/// when the level manager needs the HUD to do something, the operation is declared here, with
/// its contract, and GUIManager implements it.

namespace game {

class LevelHud {
public:
    virtual ~LevelHud() = default;
};

}  // namespace game
