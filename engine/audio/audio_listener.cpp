/*
 * Adds the listener to the AudioSystem when enabled and removes it when disabled, if the engine
 * has one.
 */
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace rg {

void AudioListener::on_enable() {
    if (auto* system = engine().system<AudioSystem>()) system->add(*this);
}

void AudioListener::on_disable() {
    if (auto* system = engine().system<AudioSystem>()) system->remove(*this);
}

}  // namespace rg
