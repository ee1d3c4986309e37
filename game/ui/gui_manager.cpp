/*
 * Runs the in-level menu by switching panels, touch buttons, crosshair and time scale together.
 * Start puts the level in the playing state and connects the buttons to member functions; after
 * that, clicks and the per-frame checks in update go through the same functions, so Escape and a
 * button have the same effect. Which state the menu is in is not stored but read from which panels
 * are active. Sensitivity, quality and hand choices are written to the preferences as soon as they
 * change.
 */
#include "game/ui/gui_manager.hpp"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/quality.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/crosshair_visibility.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/weapons/weapon_selection.hpp"

namespace game {

namespace {

// The highlight of the chosen hand's button, and the plain look of the other.
constexpr rg::Color chosenHand{1.0f, 0.92f, 0.016f, 1.0f};
constexpr rg::Color otherHand = rg::Color::white();

// Shortest text that reads back as the same float ("25", "17.5").
std::string float_text(float value) {
    // to_chars writes no terminating zero, so the string is built from the range up to end. The 32
    // characters are ample for the shortest form of a float, and to_string is only the fallback.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::to_string(value);
}

// An unset reference is skipped, so a scene may leave out parts of the HUD.
void show(const rg::Ref<rg::GameObject>& object, bool shown) {
    if (rg::GameObject* o = object.get()) o->set_active(shown);
}

// Like show, for references to a component: it switches the whole object that carries the widget,
// not just the component.
template <class W>
void show_widget(const rg::Ref<W>& widget, bool shown) {
    if (W* w = widget.get()) w->game_object().set_active(shown);
}

void tint(const rg::Ref<rg::Button>& button, rg::Color color) {
    if (rg::Button* b = button.get()) {
        b->normal_color = color;
        // Must follow the assignment, so that the refresh works from the new colour.
        b->refresh_color();
    }
}

std::string quality_name(const rg::Quality& quality, int index) {
    const auto names = quality.names();
    // An index outside the list gives an empty label instead of reading past the end.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace

void GUIManager::start() {
    engine().time().set_time_scale(1.0f);
    engine().shared<CrosshairVisibility>().hideMe = false;

    // Subscribes one member function to a button's click, and skips buttons the scene leaves
    // unset.
    const auto wire = [this](const rg::Ref<rg::Button>& button, void (GUIManager::*operation)()) {
        if (rg::Button* b = button.get()) b->on_click.subscribe(*this, [this, operation] { (this->*operation)(); });
    };
    wire(rootMenu, &GUIManager::RootMenuButtonClick);
    wire(menuResume, &GUIManager::MenuResumeClick);
    wire(menuMenu, &GUIManager::MenuMenunClick);
    wire(helpButton, &GUIManager::HelpMenuButtonClick);
    wire(settingsButton, &GUIManager::SettingsClick);
    wire(settingsBackButton, &GUIManager::SettingsBackClick);
    wire(SensitivityReset, &GUIManager::SettingsResetSensitivity);
    wire(switchGunNext, &GUIManager::SwitchGunNextButtonClick);
    wire(switchGunPrevious, &GUIManager::SwitchGunPreviousButtonClick);
    if (rg::Slider* slider = senstivitySlider.get())
        slider->on_value_changed.subscribe(*this, [this](float value) { SettingsSensitvityChanged(value); });

    show(menuPanel, false);
    show(settingsPanel, false);

    wire(qualityButton, &GUIManager::ChangeQualityClick);
    const rg::Quality& quality = engine().shared<rg::Quality>();
    // Taken from the engine so that the first click on the quality button steps on from the level
    // in force.
    qualityIndex_ = quality.level();
    if (rg::Text* text = qualityButtonText.get()) text->text = quality_name(quality, qualityIndex_);

    ToogleRootButtons(true);

    rg::Prefs& prefs = engine().prefs();
    if (prefs.has_key(pref_keys::LeftHandMode)) {
        // Only a stored 1 means left-handed; other stored values select the right-hand layout, and
        // the call then rewrites the preference as 0.
        if (prefs.get_int(pref_keys::LeftHandMode) == 1) SetLHMode();
        else SetRHMode();
    }
    // Taken from the real focus state, so a level that starts in a focused window does not see a
    // false return. One that starts unfocused opens the pause menu when focus first arrives.
    hadFocus_ = engine().input().has_focus();
}

void GUIManager::update() {
    const rg::Input& input = engine().input();
    const bool focused = input.has_focus();
    // True for the single frame in which focus returns. hadFocus_ is updated right after, whatever
    // the menu state, so a return during a pause is used up and cannot open the menu later.
    const bool cameBack = focused && !hadFocus_;
    hadFocus_ = focused;
    // The settings page needs no test of its own, because SettingsClick leaves menuPanel active
    // beneath it.
    const bool playing = !(menuPanel && menuPanel->active_self()) && !(helpMenu && helpMenu->active_self());
    // The background pause gives the time scale back as the window returns; the pause menu
    // takes it again at once.
    if (cameBack && playing) RootMenuButtonClick();
    else if (input.key_down(rg::Key::escape)) BackKey();
}

void GUIManager::BackKey() {
    if (helpMenu && helpMenu->active_self()) return;
    // Settings must be tested before the menu panel, since both are active while settings show;
    // the other order would resume play straight from the settings page. Testing the hierarchy
    // ignores a settings panel whose parent is hidden.
    if (settingsPanel && settingsPanel->active_in_hierarchy()) SettingsBackClick();
    else if (menuPanel && menuPanel->active_self()) MenuResumeClick();
    else RootMenuButtonClick();
}

// Enters the paused state. MenuResumeClick reverses these four changes one for one, so a change to
// either belongs in both.
void GUIManager::RootMenuButtonClick() {
    show(menuPanel, true);
    engine().shared<CrosshairVisibility>().hideMe = true;
    // The argument is the new enabled state, despite the function's name: false switches the touch
    // buttons off.
    DisableButtons(false);
    engine().time().set_time_scale(0.0f);
}

void GUIManager::MenuResumeClick() {
    show(menuPanel, false);
    engine().shared<CrosshairVisibility>().hideMe = false;
    DisableButtons(true);
    engine().time().set_time_scale(1.0f);
}

void GUIManager::MenuMenunClick() {
    show(loadingUI, true);
    if (auto* scenes = engine().system<rg::SceneManager>()) scenes->load_async(0);
}

void GUIManager::HelpMenuButtonClick() {
    // Resuming has to come first: it closes the menu but also sets the time scale to 1 and turns
    // the touch buttons on, which would undo the overlay's pause if it ran afterwards.
    MenuResumeClick();
    // The overlay's HelpController pauses again as it becomes active.
    show(helpMenu, true);
}

void GUIManager::SettingsClick() {
    show(settingsPanel, true);
    // The pause menu's own buttons are hidden while its panel stays active. MenuResumeClick does
    // not bring them back, so settings should be left through SettingsBackClick.
    ToogleRootButtons(false);
    if (rg::Slider* slider = senstivitySlider.get()) {
        const float fallback = engine().shared<DefaultSensitivity>().defaultSensitivity();
        // Read again each time the page opens. Setting the slider silently keeps
        // SettingsSensitvityChanged from running, which would store the default as if the player
        // had chosen it.
        slider->set_value_without_notify(engine().prefs().get_float(pref_keys::Sensitivity, fallback));
    }
}

void GUIManager::SettingsBackClick() {
    show(settingsPanel, false);
    ToogleRootButtons(true);
}

// Runs for each change the slider reports, so the preference follows the slider without a separate
// confirm step.
void GUIManager::SettingsSensitvityChanged(float value) {
    engine().prefs().set_float(pref_keys::Sensitivity, value);
    MouseLookParent::ResetSensitivity();
    engine().log().info("senstivitySlider.value = " + float_text(value));
}

void GUIManager::SettingsResetSensitivity() {
    const float fallback = engine().shared<DefaultSensitivity>().defaultSensitivity();
    engine().prefs().set_float(pref_keys::Sensitivity, fallback);
    // The value is already stored, so the slider moves silently to avoid a second write and a log
    // line.
    if (rg::Slider* slider = senstivitySlider.get()) slider->set_value_without_notify(fallback);
    MouseLookParent::ResetSensitivity();
}

void GUIManager::ChangeQualityClick() {
    // Cycles 0, 1, 2 and back to 0: from level 2, (2 + 1) % 3 is 0. SetQuality then applies the
    // index.
    qualityIndex_ = (qualityIndex_ + 1) % 3;
    SetQuality();
}

void GUIManager::SetQuality() {
    rg::Quality& quality = engine().shared<rg::Quality>();
    // When the level is already in force, the label and the stored preference are left alone too.
    if (qualityIndex_ == quality.level()) return;
    quality.set_level(qualityIndex_, true, engine().log());
    if (rg::Text* text = qualityButtonText.get()) text->text = quality_name(quality, qualityIndex_);
    engine().prefs().set_int(pref_keys::QualitySetting, qualityIndex_);
}

void GUIManager::SwitchGunNextButtonClick() {
    if (WeaponSelection* carousel = weaponSelector.get()) carousel->NextGun();
}

void GUIManager::SwitchGunPreviousButtonClick() {
    if (WeaponSelection* carousel = weaponSelector.get()) carousel->PreviousGun();
}

void GUIManager::SetLHMode() { setHandLayout(1, true); }

void GUIManager::SetRHMode() { setHandLayout(0, false); }

// Shared by both hand modes. The two arguments must agree: 1 goes with true and 0 with false,
// because the number is what start reads back while the flag picks colours and box.
void GUIManager::setHandLayout(int leftHandMode, bool leftHanded) {
    engine().prefs().set_int(pref_keys::LeftHandMode, leftHandMode);
    tint(leftHandButton, leftHanded ? chosenHand : otherHand);
    tint(rightHandButton, leftHanded ? otherHand : chosenHand);
    rg::TouchButton* fire = fireBtb.get();
    rg::RectTransform* box = fire ? fire->game_object().get<rg::RectTransform>() : nullptr;
    // The choice is stored and the buttons are tinted before this check, so both still happen in a
    // scene without a fire button.
    if (!box) return;
    // Only the anchors move; other settings of the box are not touched here.
    box->anchor_min = leftHanded ? leftHandMin : rightHandMin;
    box->anchor_max = leftHanded ? leftHandMax : rightHandMax;
}

// Covers just the pause menu's first page; the settings page has its own panel.
void GUIManager::ToogleRootButtons(bool shown) {
    show_widget(menuResume, shown);
    show_widget(settingsButton, shown);
    show_widget(menuMenu, shown);
    show_widget(helpButton, shown);
}

void GUIManager::DisableButtons(bool enabled) {
    // Unset entries in the list are passed over, so gaps do no harm.
    for (const rg::Ref<rg::TouchButton>& button : disableGUIButtons)
        if (rg::TouchButton* b = button.get()) b->set_enabled(enabled);
}

// The strings are the names the type registry knows these members by. They repeat the members'
// unusual spellings exactly, so renaming a member in code does not require changing its string,
// while changing a string breaks whatever refers to it by name.
void GUIManager::describe(rg::TypeBuilder<GUIManager>& t) {
    t.field("rootMenu", &GUIManager::rootMenu);
    t.field("menuPanel", &GUIManager::menuPanel);
    t.field("menuResume", &GUIManager::menuResume);
    t.field("menuMenu", &GUIManager::menuMenu);
    t.field("settingsButton", &GUIManager::settingsButton);
    t.field("helpButton", &GUIManager::helpButton);
    t.field("helpMenu", &GUIManager::helpMenu);
    t.field("settingsPanel", &GUIManager::settingsPanel);
    t.field("settingsBackButton", &GUIManager::settingsBackButton);
    t.field("senstivitySlider", &GUIManager::senstivitySlider);
    t.field("SensitivityReset", &GUIManager::SensitivityReset);
    t.field("qualityButton", &GUIManager::qualityButton);
    t.field("qualityButtonText", &GUIManager::qualityButtonText);
    t.field("switchGunNext", &GUIManager::switchGunNext);
    t.field("switchGunPrevious", &GUIManager::switchGunPrevious);
    t.field("weaponSelector", &GUIManager::weaponSelector);
    t.field("leftHandButton", &GUIManager::leftHandButton);
    t.field("rightHandButton", &GUIManager::rightHandButton);
    t.field("fireBtb", &GUIManager::fireBtb);
    t.field("disableGUIButtons", &GUIManager::disableGUIButtons);
    t.field("loadingUI", &GUIManager::loadingUI);
    t.field("headshotText", &GUIManager::headshotText);
    t.method("RootMenuButtonClick", &GUIManager::RootMenuButtonClick);
    t.method("MenuResumeClick", &GUIManager::MenuResumeClick);
    t.method("MenuMenunClick", &GUIManager::MenuMenunClick);
    t.method("HelpMenuButtonClick", &GUIManager::HelpMenuButtonClick);
    t.method("SettingsClick", &GUIManager::SettingsClick);
    t.method("SettingsBackClick", &GUIManager::SettingsBackClick);
    t.method("SettingsSensitvityChanged", &GUIManager::SettingsSensitvityChanged);
    t.method("SettingsResetSensitivity", &GUIManager::SettingsResetSensitivity);
    t.method("ChangeQualityClick", &GUIManager::ChangeQualityClick);
    t.method("SwitchGunNextButtonClick", &GUIManager::SwitchGunNextButtonClick);
    t.method("SwitchGunPreviousButtonClick", &GUIManager::SwitchGunPreviousButtonClick);
    t.method("HelpClick", &GUIManager::HelpClick);
    t.method("HelpBackClick", &GUIManager::HelpBackClick);
    t.method("SetLHMode", &GUIManager::SetLHMode);
    t.method("SetRHMode", &GUIManager::SetRHMode);
}

}  // namespace game
