#pragma once
// GUICountDown: the breach countdown over a zombie that reached its goal (template
// "Prefabs/Countdown", made a child of the zombie). Its quad's "_Cutoff" falls from 1 to 0 as the
// time runs out; at the end the level restarts. It hides itself when its zombie dies.
//
// Class-wide `seconds` starts at 6.5 and turns 8 for the rest of the program run once any
// countdown starts while the mission is at wave 2 or earlier.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ZombieAIv2;

class GUICountDown : public rg::Behaviour {
public:
    struct Shared {
        /// Seconds a countdown lasts.
        float seconds = 6.5f;
    };
    static constexpr float kEarlyWaveSeconds = 8.0f;
    /// Waves up to this one switch every later countdown to kEarlyWaveSeconds.
    static constexpr int kEarlyWaveLimit = 2;

    float totalTime = 0.0f;
    bool active = false;
    rg::Ref<ZombieAIv2> ai;
    float cutVal = 1.0f;
    rg::Ref<rg::MeshRenderer> mat;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<GUICountDown>& t);

private:
    bool expired_ = false;
};

}  // namespace game
