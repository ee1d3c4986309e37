#pragma once
// toggleLight: the player's torch, switched on and off with the Return key.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class toggleLight : public rg::Behaviour {
public:
    // --- set in the level editor ---
    /// The light object shown and hidden; optional.
    rg::Ref<rg::GameObject> playerLight;
    /// The light is on (the scene's value says how the level starts).
    bool lightOn = false;

    void update() override;

    static void describe(rg::TypeBuilder<toggleLight>& t);
};

}  // namespace game
