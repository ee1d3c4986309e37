#pragma once
// Pausing while the game is in the background, as a phone app does: when the window loses
// focus or is minimised, game time stops (time scale 0) and sound goes quiet; when it is back
// in front, the time scale the game had (not simply 1) and the sound come back.

namespace rg {
class Engine;
}

namespace rg::app {

class BackgroundPause {
public:
    explicit BackgroundPause(Engine& engine) : engine_(engine) {}

    void set_focused(bool focused);
    void set_minimised(bool minimised);
    bool paused() const { return paused_; }

private:
    void update();

    Engine& engine_;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    float saved_time_scale_ = 1.0f;
    bool saved_sound_paused_ = false;
};

}  // namespace rg::app
