#pragma once
/// Scripted input: timed events read from a JSON file, played into an `Input` by tests and
/// headless runs instead of a real keyboard, mouse or screen.
///
/// The file is one object with one field, "events": an array of events in time order.
/// Comments (// and /* */) are allowed. Every event has a time "t" (seconds of unscaled time
/// since the start of the run, >= 0, never less than the previous event's) and exactly one
/// action field, with the extra fields that action takes:
///
///   {"t": 0.5, "key": "r", "down": true}        key "r" goes down ("down": false lets go)
///   {"t": 1.0, "tap": "space"}                   key goes down, and up one frame later
///   {"t": 1.2, "mouse": "left", "down": true, "at": [640, 360]}
///                                                button "left", "right" or "middle" goes down
///                                                or up; "at" (optional) moves the pointer there
///   {"t": 1.3, "click": "left", "at": [640, 360]}
///                                                button goes down, and up one frame later;
///                                                "at" optional as above
///   {"t": 2.0, "move": [30, 0]}                  pointer moves by [dx, dy] pixels (y up);
///                                                "at" (optional) is where it then is (a
///                                                locked pointer moves without going anywhere)
///   {"t": 2.1, "move_to": [100, 50]}             pointer moves to [x, y]
///   {"t": 2.5, "scroll": 1}                      wheel steps up (negative: down); or [x, y]
///   {"t": 3.0, "touch": 1, "phase": "began", "at": [100, 200]}
///                                                touch id (whole number >= 0) "began",
///                                                "moved", "ended" or "canceled"; "at" is
///                                                needed to begin or move, and is optional when
///                                                ending (the touch ends where it is)
///   {"t": 3.5, "focus": false}                   the window loses (true: gains) focus
///   {"t": 4.0, "quit": true}                     the user asks to close
///   {"t": 0.016, "frame": 0.016}                 a frame of 0.016 s ran, ending at "t": no
///                                                input, but a run played from the script
///                                                takes its frame times from these (a recorded
///                                                run, see input_recorder.hpp, lists them all)
///   {"t": 0.016, "screen": [640, 480]}           from this frame on (the last "frame" before
///                                                it) the screen is 640 x 480 pixels (whole
///                                                numbers 1 to 16384); for the run, not Input
///
/// Key names are those of key.hpp ("a", "1", "left shift", "keypad +" ...), case ignored.
/// Positions are screen pixels, origin bottom-left, y up; numbers must be finite. A field that
/// no action takes, or that this event's action does not take, is an error, so typos are found.
///
/// A bad file gives one message "<file>: <place>: <reason>", where the place is the JSON
/// pointer of the bad value (e.g. "/events/3/key") or, for text that is not JSON, its line and
/// column and the JSON reader's reason ("line 2, column 24: syntax error while parsing value -
/// unexpected ','; ..."); a number too large for a double is placed at its first character.
/// Parsing never throws and never crashes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.hpp"

namespace rg {

struct InputScriptResult;

class InputScript {
public:
    /// Reads a script from text; `file_name` only names the file in messages.
    static InputScriptResult parse(std::string_view text, std::string_view file_name);
    /// Largest script file `load` reads: 8 MiB, some hundred thousand events (a script of a
    /// ten-hour run with several events a second fits).
    static constexpr std::uintmax_t max_file_bytes = std::uintmax_t{8} << 20;

    /// Reads a script from a file. Only a regular file (or a link to one) of at most
    /// `max_file_bytes` is opened; anything else is refused unopened, so a named pipe or a
    /// device cannot stall or flood the reader. Every refusal is one message naming the file
    /// and what is wrong: "<file>: is a folder, not a regular file", "<file>: cannot be read:
    /// no such file", "<file>: is 9000000 bytes, more than the 8388608 bytes (8 MiB) an input
    /// script may have", or a message of `parse`.
    static InputScriptResult load(const std::filesystem::path& path);

    /// Plays into `input` every event with t <= `now` (seconds) not played yet, in file order,
    /// after first letting go of the keys and buttons that the last call's taps and clicks
    /// pressed. Call once per frame, after `Input::begin_frame()`, with a `now` that never
    /// goes back; a tap or click is then down for exactly one frame.
    void feed(Input& input, double now);

    /// Every event has been played and no tap or click is waiting to let go.
    bool finished() const { return next_ == steps_.size() && pending_releases_.empty(); }
    /// Number of events in the file.
    std::size_t event_count() const { return steps_.size(); }
    /// Time of the last event in seconds; 0 for an empty script.
    double end_time() const { return steps_.empty() ? 0.0 : steps_.back().time; }
    /// The "frame" events' frame times in seconds, in file order; empty if the script has none.
    const std::vector<double>& frame_times() const { return frame_times_; }
    /// A "screen" event: from frame `frame` on (0-based count of the "frame" events before it,
    /// less one; 0 when there were none) the screen is `width` x `height` pixels.
    struct ScreenSize {
        std::size_t frame;
        int width, height;
    };
    /// The "screen" events in file order; empty if the script has none.
    const std::vector<ScreenSize>& screen_sizes() const { return screen_sizes_; }

private:
    friend class InputScriptParser;

    struct Tap {
        Key key;
    };
    struct Press {
        MouseButton button;
        bool down;
        std::optional<glm::vec2> at;
    };
    struct Click {
        MouseButton button;
        std::optional<glm::vec2> at;
    };
    struct MoveBy {
        glm::vec2 delta;
        std::optional<glm::vec2> at;
    };
    struct MoveTo {
        glm::vec2 position;
    };
    struct TouchStep {
        int id;
        TouchPhase phase;
        std::optional<glm::vec2> at;
    };
    using Action = std::variant<KeyEvent, Tap, Press, Click, MoveBy, MoveTo, ScrollEvent,
                                TouchStep, FocusEvent, QuitEvent>;
    struct Step {
        double time;
        Action action;
    };

    void play(const Action& action, Input& input);

    std::vector<Step> steps_;
    std::vector<double> frame_times_;
    std::vector<ScreenSize> screen_sizes_;
    std::size_t next_ = 0;
    std::vector<InputEvent> pending_releases_;
};

/// A parsed script, or the message that says why there is none.
struct InputScriptResult {
    std::optional<InputScript> script;
    /// Empty when `script` is set.
    std::string error;

    explicit operator bool() const { return script.has_value(); }
};

}  // namespace rg
