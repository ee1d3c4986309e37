#pragma once
// Small scene switches:
//
//   SendMessageOnActive  when the level starts, sends the by-name message `triggerFunction` to
//                        the first active object tagged `triggeredObjectTag`; no such object,
//                        or no receiver for the message, is not an error
//   effectPlayVolume     while any collider is inside its trigger volume, the space key plays
//                        `effectToPlay` from its beginning (restarting it if it is playing)
//   HideNotiOS           deactivates its object on every platform but iOS

#include <string>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class SendMessageOnActive : public rg::Behaviour {
public:
    // --- set in the level editor ---
    std::string triggeredObjectTag;
    std::string triggerFunction;

    void start() override;

    static void describe(rg::TypeBuilder<SendMessageOnActive>& t);
};

class effectPlayVolume : public rg::Behaviour {
public:
    // --- set in the level editor ---
    rg::Ref<rg::ParticleSystem> effectToPlay;  ///< optional
    // --- set by the code ---
    /// A collider is inside the volume (set on any enter, cleared on any exit).
    bool armed = false;

    void update() override;
    void on_trigger_enter(rg::Collider& other) override;
    void on_trigger_exit(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<effectPlayVolume>& t);
};

class HideNotiOS : public rg::Behaviour {
public:
    /// The platform name (rg::Device::platform) on which the object stays.
    static constexpr const char* keptOn = "iOS";

    void start() override;

    static void describe(rg::TypeBuilder<HideNotiOS>& t);
};

}  // namespace game
