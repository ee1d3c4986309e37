#pragma once
/// ShowTempMessageUI: a notice that fades in, stays a second, fades out and switches itself
/// off. The sequence runs once, at the object's first activation, on game time: a message
/// shown while the game is paused waits for play to resume. A message switched on again after
/// its sequence keeps the last alpha of its fade out.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/routine.hpp"

namespace rg {
class CanvasGroup;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ShowTempMessageUI : public rg::Behaviour {
public:
    /// Length of each fade, in fade-time units: the fade clock runs at twice game time.
    float fadeOutTime = 0.25f;

    void start() override;

    static void describe(rg::TypeBuilder<ShowTempMessageUI>& t);

private:
    rg::Routine Sequence();
    rg::Routine Fade(float from, float to);
    rg::CanvasGroup* group_ = nullptr;
};

}  // namespace game
