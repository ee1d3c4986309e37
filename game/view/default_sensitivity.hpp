#pragma once
/// DefaultSensitivity: the class-wide `defaultSensitivity` of the in-game settings, read when no
/// "Sensitivity" is stored. Declared here in view, the lowest folder that reads it (the look
/// and the sensitivity slider read it; so do the menus in ui), so that view need not include
/// ui; only GUIManager writes it, so `engine.shared<GUIManager>()` and
/// `engine.shared<DefaultSensitivity>()` are one object. Kept across scene loads.

namespace game {

class GUIManager;

class DefaultSensitivity {
public:
    /// Look sensitivity used while the player has stored none (25 at load).
    float defaultSensitivity() const { return defaultSensitivity_; }

private:
    friend class GUIManager;
    float defaultSensitivity_ = 25.0f;
};

}  // namespace game
