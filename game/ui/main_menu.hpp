#pragma once
/// MainMenu: the front-end menu of scene 0. When created it prepares the stored settings of a
/// first start (sensitivity, graphics quality by device memory); when the scene starts it lets
/// game time run (a level left from its pause menu hands over time scale 0) and shows
/// the root panel, wires the panels' buttons, fills the mission panel with each completed
/// mission's last score and stars, and shows the build text. A chosen mission loads in the
/// background behind the loading panel. Every return to the menu runs all of this again.

#include <string>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Button;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class MainMenu : public rg::Behaviour {
public:
    /// Scene numbers of the missions (1 to 3) and of survival.
    static constexpr int survivalScene = 4;
    /// Devices with this much memory or more (MB) start on quality 2, and on 1 from the second.
    static constexpr int highQualityMemoryMb = 4000;
    static constexpr int mediumQualityMemoryMb = 2000;
    /// Scores above which a mission shows two and three stars, missions 1 to 3.
    static constexpr int twoStarLimits[3] = {7500, 5850, 4200};
    static constexpr int threeStarLimits[3] = {8280, 6240, 4680};

    rg::Ref<rg::GameObject> rootPanel;
    rg::Ref<rg::GameObject> playPanel;
    rg::Ref<rg::GameObject> playStoryPanel;
    rg::Ref<rg::GameObject> loadingPanel;
    rg::Ref<rg::GameObject> weaponsStage;  ///< switched by the scene only
    rg::Ref<rg::Button> root_playButton;
    rg::Ref<rg::Button> root_weaponButton;
    rg::Ref<rg::Button> root_optionsButton;
    rg::Ref<rg::Button> weapons_backButton;
    rg::Ref<rg::Button> options_backButton;
    rg::Ref<rg::Button> play_playMissionButton;
    rg::Ref<rg::Button> play_playSurvivalButton;
    rg::Ref<rg::Button> play_backButton;
    rg::Ref<rg::Button> playMission_level1;
    rg::Ref<rg::Button> playMission_level2;
    rg::Ref<rg::Button> playMission_level3;
    rg::Ref<rg::Button> playMission_backButton;
    rg::Ref<rg::Button> options_optionsButton;
    rg::Ref<rg::Text> qualityText;
    rg::Ref<rg::Button> weaponsNextButton;
    rg::Ref<rg::Button> weaponsPreviousButton;
    std::vector<rg::Ref<rg::GameObject>> guns;
    std::vector<std::string> gunTexts;  ///< one caption per entry of `guns`, same order
    rg::Ref<rg::Text> gunText;
    rg::Ref<rg::Text> level1Score;
    rg::Ref<rg::Text> level2Score;
    rg::Ref<rg::Text> level3Score;
    rg::Ref<rg::GameObject> level1Stars;  ///< star images as children, in order
    rg::Ref<rg::GameObject> level2Stars;
    rg::Ref<rg::GameObject> level3Stars;
    rg::Ref<rg::GameObject> level1CompleteUI;
    rg::Ref<rg::GameObject> level2CompleteUI;
    rg::Ref<rg::GameObject> level3CompleteUI;
    rg::Ref<rg::Image> level1BgImage;
    rg::Ref<rg::Image> level2BgImage;
    rg::Ref<rg::Image> level3BgImage;
    rg::Ref<rg::GameObject> level2Btn;
    rg::Ref<rg::GameObject> level3Btn;
    rg::Ref<rg::GameObject> level2BtnLocked;  ///< kept hidden: every mission is open
    rg::Ref<rg::GameObject> level3BtnLocked;
    std::string version;                ///< suffix of the build text
    rg::Ref<rg::Text> versionText;      ///< optional

    /// First-start settings: "Sensitivity" and the quality level.
    void awake() override;
    /// Scene start: game time runs again (time scale 1), then `SetupMenu`. A level left from
    /// its pause menu hands over time scale 0, which would hold the menu's loading circle and
    /// backdrop still.
    void start() override;

    void SetupMenu();
    void UnlockStory();
    void SetDefaultQuality();
    void SetQuality();

    void Root_PlayClick();
    void Play_PlayMissionClick();
    void Play_PlaySurvivalClick();
    void Play_BackClick();
    void PlayMission_BackClick();
    void Play_MissionClick(int level);
    void Weapons_NextClick() { SetWeapon(1); }
    void Weapons_PreviousClick() { SetWeapon(-1); }
    void Options_OptionsClick();
    void clearGuns();
    void SetWeapon(int direction);
    void showLoadingPanel();

    /// Shows child i of `stars` exactly when i < `count`.
    static void loadStars(rg::GameObject* stars, int count);
    /// 3 above `threeStars`, 2 above `twoStars`, else 1.
    static int CalStars(int score, int twoStars, int threeStars);
    /// Remainder of x by m in 0 to m-1, negative x too.
    static int mod(int x, int m) { return ((x % m) + m) % m; }

    int gunIndex() const { return gunIndex_; }
    int qualityIndex() const { return qualityIndex_; }

    static void describe(rg::TypeBuilder<MainMenu>& t);

private:
    int gunIndex_ = -1;
    int qualityIndex_ = 0;
    int qualityLevel_ = 0;
};

}  // namespace game
