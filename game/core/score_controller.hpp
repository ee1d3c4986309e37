#pragma once
// Score, kill popups: cross-folder API (the enemies call these when a zombie dies). The owner of
// game/core completes the classes.

#include "engine/object/behaviour.hpp"

namespace game {

class ScoreController : public rg::Behaviour {
public:
    struct Shared {
        int score = 0;
    };
    static void IncreaseScore(rg::Engine& engine, int points);
    static int GetScore(rg::Engine& engine);
};

class KillPointController : public rg::Behaviour {
public:
    /// Plays the kill popup unless the level is ending.
    static void ShowKillPoints(rg::Engine& engine);
};

class HeadshotPointController : public rg::Behaviour {
public:
    static void ShowHeadshotKillPoints(rg::Engine& engine);
};

}  // namespace game
