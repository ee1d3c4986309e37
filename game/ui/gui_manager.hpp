#pragma once
/// GUIManager: the HUD on "#GUI" in every level. It wires the HUD's buttons at the level
/// start: the menu button that pauses (pause menu shown, crosshair hidden, touch buttons off,
/// time scale 0), resume, the way back to the front-end menu, the settings page (look
/// sensitivity with a reset, graphics quality), the help overlay, the two weapon switch
/// buttons, and the left- and right-hand layouts of the fire button.
///
/// States: playing (time scale 1, touch buttons on, crosshair shown), paused and settings
/// (0, off, hidden), help (0, off; the HelpController fades the HUD out instead of hiding the
/// crosshair). Leaving for the menu keeps the time scale (the level stays still behind the
/// loading panel); the menu, and the next level's HUD, set it to 1 when they start.
/// The level manager knows this behaviour only through the LevelHud contract.
///
/// Besides the buttons: a stored "LeftHandMode" puts the fire button on its side when the
/// level starts (with none stored it stays where the scene puts it); Escape (the Android back
/// key arrives as Escape) opens the pause menu, steps back from settings and resumes from the
/// pause menu, and does nothing while help shows; and coming back to the window after it lost
/// focus opens the pause menu, so play does not resume behind the player's back.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "game/core/level_hud.hpp"
#include "game/view/default_sensitivity.hpp"

namespace rg {
class Button;
class Slider;
class Text;
class TouchButton;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class WeaponSelection;

class GUIManager : public rg::Behaviour, public LevelHud {
public:
    /// `defaultSensitivity` (25), read by the look and the menus below this folder.
    using Shared = DefaultSensitivity;

    /// Fire button box of the left-hand layout, fractions of its parent (lower-left, upper-right).
    static constexpr glm::vec2 leftHandMin{0.0266f, 0.0366f};
    static constexpr glm::vec2 leftHandMax{0.234f, 0.402f};
    /// Right-hand layout: the left-hand box's width (0.2074) from 0.776, so it ends at 0.9834.
    static constexpr glm::vec2 rightHandMin{0.776f, 0.03219485f};
    static constexpr glm::vec2 rightHandMax{0.776f + (0.234f - 0.0266f), 0.3973334f};

    rg::Ref<rg::Button> rootMenu;
    rg::Ref<rg::GameObject> menuPanel;
    rg::Ref<rg::Button> menuResume;
    rg::Ref<rg::Button> menuMenu;
    rg::Ref<rg::Button> settingsButton;
    rg::Ref<rg::Button> helpButton;
    rg::Ref<rg::GameObject> helpMenu;
    rg::Ref<rg::GameObject> settingsPanel;
    rg::Ref<rg::Button> settingsBackButton;
    rg::Ref<rg::Slider> senstivitySlider;
    rg::Ref<rg::Button> SensitivityReset;
    rg::Ref<rg::Button> qualityButton;
    rg::Ref<rg::Text> qualityButtonText;
    rg::Ref<rg::Button> switchGunNext;
    rg::Ref<rg::Button> switchGunPrevious;
    rg::Ref<WeaponSelection> weaponSelector;
    rg::Ref<rg::Button> leftHandButton;
    rg::Ref<rg::Button> rightHandButton;
    rg::Ref<rg::TouchButton> fireBtb;
    std::vector<rg::Ref<rg::TouchButton>> disableGUIButtons;
    rg::Ref<rg::GameObject> loadingUI;    ///< optional
    rg::Ref<rg::GameObject> headshotText;  ///< left as the scene has it

    /// Level start: time scale 1, crosshair shown, buttons wired, panels closed, quality named.
    void start() override;
    /// Escape and the return of window focus (see above).
    void update() override;

    void RootMenuButtonClick();
    void MenuResumeClick();
    /// Shows `loadingUI` (if set) and loads scene 0 in the background, replacing the level.
    void MenuMenunClick();
    void HelpMenuButtonClick();
    void SettingsClick();
    void SettingsBackClick();
    /// Stores `value` as "Sensitivity"; the look takes it from the next level load.
    void SettingsSensitvityChanged(float value);
    void SettingsResetSensitivity();
    void ChangeQualityClick();
    void SwitchGunNextButtonClick();
    void SwitchGunPreviousButtonClick();
    void HelpClick() { ToogleRootButtons(false); }
    void HelpBackClick() { ToogleRootButtons(true); }
    void SetLHMode();
    void SetRHMode();

    /// Shows or hides resume, settings, menu and help together.
    void ToogleRootButtons(bool show);
    /// Switches every touch button of `disableGUIButtons` on or off.
    void DisableButtons(bool enabled);
    /// Applies `qualityIndex` to the engine and stores it, unless it is already in force.
    void SetQuality();

    int qualityIndex() const { return qualityIndex_; }

    static void describe(rg::TypeBuilder<GUIManager>& t);

private:
    void setHandLayout(int leftHandMode, bool leftHanded);
    void BackKey();
    int qualityIndex_ = 0;
    bool hadFocus_ = true;
};

}  // namespace game
