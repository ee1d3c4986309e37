#pragma once
// What one run of the game came to, for the line printed at the end of a headless run: kills,
// headshots, rounds fired, restarts, and whether (and when) the mission was completed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Engine;
}
namespace game {
class Gun_Controller;
}

namespace rg::app {

/// The tallies of a run. Frozen when the mission is completed, so what the game does after
/// its end (the next scene, a demo loop) does not blur the mission's own figures.
struct RunTally {
    int kills = 0;
    int headshots = 0;
    /// Rounds that left a clip (each drop of a weapon's clip between two frames).
    int shots = 0;
    /// Level restarts accepted (a breach, a death).
    int restarts = 0;
    bool mission_complete = false;
    /// Score when the mission was completed (else the score at the end of the run).
    int score = 0;
    /// Unscaled seconds from the start of the run (or of this mission, in a run of several)
    /// to the completion (else to the end).
    double seconds = 0.0;
};

/// Counts the tallies from the level events and the weapons' clips. Lives on an object kept
/// across scene loads (see `install`), so restarts do not lose it.
class RunStats : public rg::Behaviour {
public:
    /// Makes the kept object "RunStats" with this behaviour and returns the behaviour.
    static RunStats& install(rg::Engine& engine);

    /// Called by the runner for every log line: the mission's completion is told in the log.
    void on_log_line(const std::string& line);

    const RunTally& tally() const { return tally_; }
    /// The tally as it stands now (score and time filled in if the mission is not complete).
    RunTally final_tally() const;
    /// Starts counting afresh for the next mission of a run that plays several (the story from
    /// the menu): the tally goes back to zero and its time counts from now.
    void next_mission();

    void awake() override;
    void update() override;

private:
    RunTally tally_;
    double started_at_ = 0.0;  ///< unscaled time at which this mission's count began
    std::vector<std::pair<rg::Ref<game::Gun_Controller>, int>> clips_;
};

/// "Run summary: scene "Proving Ground", mission complete, restarted 2 times, score 4150,
/// kills 35, headshots 10, shots fired 300, accuracy 11.7%, time 412.3 s". Accuracy is kills
/// per round fired ("-" when none was fired). With `plays` >= 0 (a run that plays its scene
/// over and over) the line ends with ", plays N": the plays completed so far.
std::string summary_line(const std::string& scene, const RunTally& tally, int plays = -1);

}  // namespace rg::app
