#pragma once
/// AudioListener: the ears of the scene, normally on the main camera. Positional sources are
/// attenuated by their distance to it and balanced by its right direction.
///
/// The audio system hears through the first listener that became active and enabled; a second
/// one logs a warning once. With none, positional sources play as if flat (2-D), and the
/// system logs a warning once.

#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class AudioListener : public Behaviour {
public:
    void on_enable() override;
    void on_disable() override;

    static void describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace rg
