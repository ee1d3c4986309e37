#pragma once
/// ChangeSensitivity: binds a settings slider to the stored "Sensitivity". At level start the
/// slider is set to the stored value (fallback: DefaultSensitivity) before it is listened to,
/// so the initial value is never written back; every later change of the slider stores its
/// value. The look behaviours read the setting when they wake, so a change turns faster or
/// slower from the next level on.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Slider;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ChangeSensitivity : public rg::Behaviour {
public:
    rg::Ref<rg::Slider> slider;  ///< the settings slider (its range is the scene's)
    float sensitivity = 0.0f;    ///< the stored value read at level start

    void start() override;
    /// Stores the slider's current value as "Sensitivity".
    void ChangedSensitivity();

    static void describe(rg::TypeBuilder<ChangeSensitivity>& t);
};

}  // namespace game
