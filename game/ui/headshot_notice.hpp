#pragma once
/// HeadshotNotice: a short "HEADSHOT" notice on the HUD. Every kill by a headshot shows
/// `notice` for `showSeconds` of game time (a second headshot meanwhile starts the time
/// again); it waits while the game is paused.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class HeadshotNotice : public rg::Behaviour {
public:
    rg::Ref<rg::GameObject> notice;  ///< shown on a headshot kill, hidden otherwise
    float showSeconds = 0.8f;        ///< seconds of game time the notice stays

    void awake() override;
    void update() override;

    static void describe(rg::TypeBuilder<HeadshotNotice>& t);

private:
    float left_ = 0.0f;  ///< seconds until the notice goes
};

}  // namespace game
