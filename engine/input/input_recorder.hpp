#pragma once
/// Records every input event a run's `Input` was given, frame by frame with each frame's time
/// step, and writes it as an input script (input_script.hpp) that plays the run again: each
/// frame is a {"t": T, "frame": DT} line followed by that frame's events, all at "t" = T, the
/// unscaled time the frame's input was read at. Played from the file with the recorded frame
/// times, every event lands in the frame it came in.
///
/// Use: `attach(input)`, then at the start of every frame's feed (after the engine's time has
/// advanced, before any event is applied) `begin_frame(unscaled_time, unscaled_delta)`; at the
/// end `save(path)`. Times and positions are written so that they read back bit for bit.
/// Single-threaded, like Input.

#include <filesystem>
#include <string>

#include "engine/input/input.hpp"

namespace rg {

class InputRecorder {
public:
    /// Starts listening to `input`'s events (through its event tap); `input` must outlive the
    /// recorder or be detached first.
    void attach(Input& input);
    /// Stops listening.
    void detach();
    ~InputRecorder() { detach(); }

    /// A frame starts: its input is read at unscaled time `now` (seconds, never going back)
    /// after a step of `dt` seconds (> 0).
    void begin_frame(double now, double dt);
    /// The screen is `width` x `height` pixels from this frame on: written as a "screen" event
    /// when it differs from the last size written (the first call always writes).
    void screen(int width, int height);
    /// Adds one event to the current frame (the tap calls this).
    void record(const InputEvent& event);

    /// The script text so far.
    std::string text() const { return text_ + "]}\n"; }
    /// Frames recorded so far.
    long frame_count() const { return frames_; }
    /// Writes the script; on failure returns false with `error` naming the file and the reason.
    bool save(const std::filesystem::path& path, std::string& error) const;

private:
    Input* input_ = nullptr;
    std::string text_ = "{\"events\": [\n";
    std::string now_ = "0";
    long frames_ = 0;
    bool first_ = true;
    int width_ = 0, height_ = 0;
    void line(const std::string& body);
};

}  // namespace rg
