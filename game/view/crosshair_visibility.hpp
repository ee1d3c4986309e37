#pragma once
/// CrosshairVisibility: the crosshair's class-wide `hideMe`, `Crosshair::Shared`. While it is set
/// the drawn crosshair is hidden as a whole. Its writers sit in several folders (the pause menu,
/// the weapon-unlock banner, the HUD at every level start), so the flag is a plain public value;
/// it is kept across scene loads until one of them changes it.

namespace game {

struct CrosshairVisibility {
    bool hideMe = false;
};

}  // namespace game
