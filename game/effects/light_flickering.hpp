#pragma once
// LightFlickering: a failing lamp or sign. It switches the Light on its object to the opposite
// state after a random wait between `minWaitTime` and `maxWaitTime`, again and again; waits of
// 0 toggle it every frame.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Light;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class LightFlickering : public rg::Behaviour {
public:
    // --- set in the level editor ---
    float minWaitTime = 0.0f;  ///< seconds [Limit: >= 0]
    float maxWaitTime = 0.0f;  ///< seconds [Limit: >= 0]

    void start() override;

    static void describe(rg::TypeBuilder<LightFlickering>& t);

private:
    rg::Routine Flicker();
    rg::Ref<rg::Light> light_;
};

}  // namespace game
