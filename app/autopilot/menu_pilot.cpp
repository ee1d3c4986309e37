/*
 * Reads mission progress from the main menu's own widgets and taps through its panels towards the
 * next mission. Each call of drive goes through the same order: lift a pending press, wait, check
 * for loading, pick the mission, press once. The panel on show is worked out anew for every tap,
 * so only the wait, the pressed flag and the pressed point are kept between calls.
 */
#include "app/autopilot/menu_pilot.hpp"

#include "app/autopilot/player_controls.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/main_menu.hpp"

namespace rg::app {

namespace {

bool shown(const rg::Ref<rg::GameObject>& panel) {
    const rg::GameObject* o = panel.get();
    return o && o->active_in_hierarchy();
}

/// The centre of a button that a player can see and tap, or nothing.
bool tap_point(const rg::Ref<rg::Button>& button, glm::vec2& at) {
    // On failure `at` keeps its old value; drive uses it only when the result is true.
    const rg::Button* b = button.get();
    if (!b || !b->game_object().active_in_hierarchy() || !b->enabled()) return false;
    const rg::RectTransform* rect = b->game_object().get<rg::RectTransform>();
    if (!rect) return false;
    at = rect->screen_rect().center();
    return true;
}

}  // namespace

std::array<int, 3> MenuPilot::stars_shown(const game::MainMenu& menu) {
    const rg::Ref<rg::GameObject>* stars[3] = {&menu.level1Stars, &menu.level2Stars, &menu.level3Stars};
    std::array<int, 3> counts{};
    for (int i = 0; i < 3; ++i) {
        const rg::GameObject* row = stars[i]->get();
        if (!row) continue;
        // Counts each star's own active flag, not its visibility, so the number holds while a
        // parent panel is hidden. A row of three children with two active gives 2; an unset row
        // stays at 0.
        for (std::size_t c = 0; c < row->transform().child_count(); ++c)
            if (row->transform().child(c).game_object().active_self()) ++counts[i];
    }
    return counts;
}

std::array<bool, 3> MenuPilot::completed_shown(const game::MainMenu& menu) {
    const rg::Ref<rg::GameObject>* marks[3] = {&menu.level1CompleteUI, &menu.level2CompleteUI, &menu.level3CompleteUI};
    std::array<bool, 3> done{};
    // The mark's own flag again, so drive can tell the next mission from the root panel, before
    // the cards are up. An unset mark counts as not completed.
    for (int i = 0; i < 3; ++i) done[i] = marks[i]->get() && marks[i]->get()->active_self();
    return done;
}

MenuPilot::Step MenuPilot::drive(rg::Engine& engine, PlayerControls& controls, double dt) {
    game::MainMenu* menu = engine.world().find_object_of_type<game::MainMenu>();
    if (!menu) {
        waited_ = 0.0;
        pressed_ = false;
        return Step::not_at_menu;
    }
    // The release comes before the wait and the panel checks, so a press lasts one call whatever
    // the menu shows by then. The wait restarts here: with a `dt` of 0.25 the next press can come
    // on the second call after this one.
    if (pressed_) {
        controls.point(pressed_at_, false);
        pressed_ = false;
        waited_ = 0.0;
        return Step::working;
    }
    waited_ += dt;
    // Time spent behind the loading panel still adds to the wait, which only a release or a
    // missing menu sets back to zero.
    if (waited_ < settle_seconds || shown(menu->loadingPanel)) return Step::working;

    const std::array<bool, 3> done = completed_shown(*menu);
    // Marks of true, false, true give 1, the second card. Three marks give 3, which has to return
    // before `cards` is indexed with it.
    int next = 0;
    while (next < 3 && done[next]) ++next;
    if (next == 3) return Step::story_done;

    const rg::Ref<rg::Button>* cards[3] = {&menu->playMission_level1, &menu->playMission_level2, &menu->playMission_level3};
    glm::vec2 at{0.0f};
    bool found = false;
    // Checked in the reverse of the order a player reaches them, so if several panels are active
    // at once the one nearest to a mission start wins.
    if (shown(menu->playStoryPanel)) found = tap_point(*cards[next], at);
    else if (shown(menu->playPanel)) found = tap_point(menu->play_playMissionButton, at);
    else if (shown(menu->rootPanel)) found = tap_point(menu->root_playButton, at);
    // Nothing is pressed and the wait is kept, so the search runs again on the next call.
    if (!found) return Step::working;
    controls.point(at, true);
    pressed_ = true;
    pressed_at_ = at;
    return Step::working;
}

// `completed` and `story_done` are printed as the caller gives them; only the stars are read from
// the menu.
std::string campaign_line(rg::Engine& engine, int completed, bool story_done) {
    std::string line = "Campaign summary: " + std::to_string(completed) +
                       (completed == 1 ? " mission completed, " : " missions completed, ") +
                       (story_done ? "story done" : "story not done");
    const game::MainMenu* menu = engine.world().find_object_of_type<game::MainMenu>();
    if (!menu) return line + "; the menu is not up";
    const std::array<int, 3> stars = MenuPilot::stars_shown(*menu);
    return line + "; the menu shows stars " + std::to_string(stars[0]) + ", " + std::to_string(stars[1]) + ", " +
           std::to_string(stars[2]);
}

}  // namespace rg::app
