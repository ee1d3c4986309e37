#pragma once
/// HudBinding: the level manager's part that finds the HUD pieces and keeps them up to date:
/// the touch panel and the score read-out (hidden during a restart), "#GUI" with its HUD and
/// off-screen indicator, the ammunition read-out, the next-weapon icon and the "MobileOnly"
/// objects. What it finds it stores in GameManager's fields (`GunUIElements`, `scoreUI`, `GUI`,
/// `GUIManager`, ...), where the level sees them. Owned by GameManager, which calls it from
/// its creation, level start and frame steps.

namespace game {

class GameManager;

class HudBinding {
public:
    explicit HudBinding(GameManager& manager) : manager_(manager) {}
    HudBinding(const HudBinding&) = delete;
    HudBinding& operator=(const HudBinding&) = delete;

    /// At the manager's creation: `GunUIElements` = the touch-control layer's panel and
    /// `scoreUI` = the object named "Score Text" (each empty when missing).
    void FindAtCreation();
    /// At the level start: `GUI` = the object named "#GUI"; its HUD behaviour (a LevelHud)
    /// becomes `GUIManager` and its off-screen indicator the class-wide
    /// `offscreenIndicatorManager`.
    void FindAtLevelStart();
    /// Each frame: with an active gun and `ammoStatusText`, the text shows rounds in the clip,
    /// "/", total rounds. Without either the text keeps what it shows.
    void ShowAmmo();
    /// `NextGunSprite` shows the carousel's next icon, enabled only when there is one.
    void ShowNextGunSprite();
    /// At a restart: hides `scoreUI` and `GunUIElements` where present.
    void HideForRestart();
    /// At the level start: objects tagged "MobileOnly" (inactive ones included) are active on a
    /// device and inactive in the editor.
    void SetMobileOnlyObjects();

private:
    GameManager& manager_;
};

}  // namespace game
