/*
 * Gathers a mission's figures from three sources: level events give kills and restarts, a
 * comparison of weapon clips at each update gives shots, and a log line marks completion.
 * Completion stores the score and time and sets mission_complete, which stops all counting until
 * next_mission clears the tally. summary_line turns a tally into text.
 */
#include "app/run_stats.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/score_controller.hpp"
#include "game/weapons/gun_controller.hpp"

namespace rg::app {

RunStats& RunStats::install(rg::Engine& engine) {
    rg::GameObject& holder = engine.world().create("RunStats");
    engine.world().keep_across_loads(holder);
    return holder.add<RunStats>();
}

void RunStats::awake() {
    auto& events = engine().shared<game::LevelEvents>();
    events.subscribe<game::EnemyKilled>(*this, [this](const game::EnemyKilled& kill) {
        if (tally_.mission_complete) return;
        ++tally_.kills;
        if (kill.wasHeadshot) ++tally_.headshots;
    });
    events.subscribe<game::LevelReloadStarting>(*this, [this](const game::LevelReloadStarting&) {
        if (!tally_.mission_complete) ++tally_.restarts;
    });
}

void RunStats::on_log_line(const std::string& line) {
    // rfind with position 0 matches only at the start of the line, so a line that has the phrase
    // further in is ignored.
    if (tally_.mission_complete || line.rfind("Mission complete:", 0) != 0) return;
    // The copy comes before the flag: final_tally fills in score and time only while
    // mission_complete is false.
    tally_ = final_tally();
    tally_.mission_complete = true;
}

void RunStats::update() {
    if (tally_.mission_complete) return;
    // A clip only drops by firing; a reload or a weapon change raises it or starts afresh.
    std::vector<std::pair<rg::Ref<game::Gun_Controller>, int>> seen;
    for (game::Gun_Controller* gun : engine().world().find_objects_of_type<game::Gun_Controller>(true)) {
        // A gun with no remembered clip is compared with itself and adds nothing. A clip going
        // from 30 to 27 adds 3 shots; one going from 5 to 30 adds none.
        int before = gun->clip;
        for (const auto& [ref, clip] : clips_)
            if (ref.get() == gun) before = clip;
        if (gun->clip < before) tally_.shots += before - gun->clip;
        seen.emplace_back(rg::Ref<game::Gun_Controller>(gun), gun->clip);
    }
    // Replacing the whole list also drops guns that were not found this time.
    clips_ = std::move(seen);
}

RunTally RunStats::final_tally() const {
    RunTally t = tally_;
    if (t.mission_complete) return t;
    t.score = game::ScoreController::GetScore(engine());
    t.seconds = engine().time().unscaled_time() - started_at_;
    return t;
}

void RunStats::next_mission() {
    tally_ = RunTally{};
    // With no clips remembered, the next update only takes new starting counts.
    clips_.clear();
    started_at_ = engine().time().unscaled_time();
}

std::string summary_line(const std::string& scene, const RunTally& t, int plays) {
    std::string outcome = t.mission_complete ? "mission complete" : "still playing";
    outcome += ", restarted " + std::to_string(t.restarts) + (t.restarts == 1 ? " time" : " times");
    char accuracy[32] = "-";
    // With no shots the "-" stays, which also avoids a division by zero. One round that kills two
    // gives 200.0%.
    if (t.shots > 0) std::snprintf(accuracy, sizeof accuracy, "%.1f%%", 100.0 * t.kills / t.shots);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", t.seconds);
    return "Run summary: scene \"" + scene + "\", " + outcome + ", score " + std::to_string(t.score) + ", kills " +
           std::to_string(t.kills) + ", headshots " + std::to_string(t.headshots) + ", shots fired " +
           std::to_string(t.shots) + ", accuracy " + accuracy + ", time " + seconds +
           (plays >= 0 ? ", plays " + std::to_string(plays) : std::string());
}

}  // namespace rg::app
