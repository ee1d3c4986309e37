#pragma once
/// GunUnlocked: the weapon-unlocked banner. The level manager shows its object on an award;
/// showing it plays the banner's animation and hides the drawn crosshair, and the animation
/// calls `Play` (the chime) and, at its end, `End`, which puts the banner away and brings the
/// crosshair back. The Animator must sit on the banner's own object for its events to arrive.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Animator;
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GunUnlocked : public rg::Behaviour {
public:
    rg::Ref<rg::AudioSource> audioSource;
    rg::Ref<rg::Animator> anim;  ///< the banner's animation, switched on for each award

    /// Awards each time the banner is shown.
    void on_enable() override { Award(); }
    /// Switches `anim` on and hides the drawn crosshair.
    void Award();
    /// Plays `audioSource`; called by the banner's animation.
    void Play();
    /// Hides the banner, switches `anim` off and shows the crosshair again; called by the
    /// banner's animation at its end.
    void End();

    static void describe(rg::TypeBuilder<GunUnlocked>& t);
};

}  // namespace game
