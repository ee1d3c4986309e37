#pragma once
/// Small behaviours driven by keys: a menu shown and hidden with Escape, quitting on Escape,
/// a debug pause on P, and the controls notice toggled with Tab.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

/// Escape flips `on`; `Menu` is forced to that state every frame, whoever else opened it.
class ShowMenu : public rg::Behaviour {
public:
    rg::Ref<rg::GameObject> Menu;
    bool on = false;
    void update() override;
    static void describe(rg::TypeBuilder<ShowMenu>& t);
};

/// Escape asks the program to end.
class Exit : public rg::Behaviour {
public:
    void update() override;
    static void describe(rg::TypeBuilder<Exit>&) {}
};

/// P stops and restarts game time (time scale 0 and 1).
class DebusPauseControl : public rg::Behaviour {
public:
    bool paused = false;
    void update() override;
    static void describe(rg::TypeBuilder<DebusPauseControl>& t);
};

/// Tab toggles the controls notice. Hiding switches `Text01` off and destroys `Text02`, so
/// showing again brings back `Text01` only.
class ControlsInfo : public rg::Behaviour {
public:
    rg::Ref<rg::GameObject> Text01;
    rg::Ref<rg::GameObject> Text02;
    bool ShowHide = false;
    void update() override;
    static void describe(rg::TypeBuilder<ControlsInfo>& t);
};

}  // namespace game
