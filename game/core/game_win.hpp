#pragma once
// GameWin: the farewell of the "Game Win" scene. Lines of text follow each other over music,
// the characters wave near the end of the music, then the front-end menu (scene 0) loads.
// With music of length L the menu returns L - 5.8 s + the waits between the waves + waveTime
// after the scene started (at once into the waving when L < 5.8 s), whether or not every line
// was shown.

#include <string>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Animator;
class AudioSource;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameWin : public rg::Behaviour {
public:
    /// The waving starts this long before the music's end.
    static constexpr double musicTailBeforeWave = 5.8;
    /// Random wait between two characters' waves, seconds (both bounds included).
    static constexpr float minWaveGap = 0.1f;
    static constexpr float maxWaveGap = 0.14f;

    // --- set in the level editor ---
    rg::Ref<rg::Text> guiText;
    std::vector<std::string> byeScript;
    /// Seconds each line stays [Limit: >= 0].
    float textTime = 7.0f;
    rg::Ref<rg::AudioSource> music;
    std::vector<rg::Ref<rg::Animator>> animators;
    /// Seconds from the last wave to the return to the menu [Limit: >= 0].
    float waveTime = 5.0f;

    void start() override;

    rg::Routine LineRoutine();
    rg::Routine FarewellRoutine();

    /// The wait before the waving: the music clip's length - 5.8 s (0 or less: wave at once).
    double byeTimeSeconds() const { return byeTime; }

    static void describe(rg::TypeBuilder<GameWin>& t);

private:
    double music_length() const;
    double byeTime = 0.0;
};

}  // namespace game
