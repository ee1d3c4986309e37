/*
 * Deletes the stored mission progress after a confirmation step: one method opens the panel, the
 * other two close it, and only `ConfirmReset` changes the preferences.
 */
#include "game/ui/reset_progress.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/pref_keys.hpp"
#include "game/ui/main_menu.hpp"

namespace game {

void ResetProgress::AskReset() {
    if (confirmPanel) confirmPanel->set_active(true);
}

void ResetProgress::ConfirmReset() {
    rg::Prefs& prefs = engine().prefs();
    // Both ends of the range are included. Just these two keys go for each level; sensitivity and
    // quality settings stay.
    for (int level = firstLevel; level <= lastLevel; ++level) {
        prefs.delete_key(pref_keys::checkpoint(level));
        prefs.delete_key(pref_keys::CompletedLevel(level));
    }
    engine().log().info("Progress reset: stored checkpoints and scores deleted");
    if (confirmPanel) confirmPanel->set_active(false);
    // Must follow the deletions: `UnlockStory` reads the same completion keys again and clears the
    // scores and stars on show.
    if (MainMenu* m = menu.get()) m->UnlockStory();
}

void ResetProgress::CancelReset() {
    if (confirmPanel) confirmPanel->set_active(false);
}

void ResetProgress::describe(rg::TypeBuilder<ResetProgress>& t) {
    t.field("confirmPanel", &ResetProgress::confirmPanel);
    t.field("menu", &ResetProgress::menu);
    t.method("AskReset", &ResetProgress::AskReset);
    t.method("ConfirmReset", &ResetProgress::ConfirmReset);
    t.method("CancelReset", &ResetProgress::CancelReset);
}

}  // namespace game
