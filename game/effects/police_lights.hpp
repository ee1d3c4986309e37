#pragma once
// PoliceLights: two lights that flash in turn, each on for `flickerSpeed` seconds with a dark
// gap of the same length after it (0.4 s a cycle at the default). Each bar starts after a
// random 0.01 to 0.1 s, so several cars in a street keep out of step.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Light;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class PoliceLights : public rg::Behaviour {
public:
    // --- set in the level editor ---
    /// Seconds each step of the cycle lasts [Limit: >= 0].
    float flickerSpeed = 0.1f;
    rg::Ref<rg::Light> light1;
    rg::Ref<rg::Light> light2;

    void start() override;

    static void describe(rg::TypeBuilder<PoliceLights>& t);

private:
    rg::Routine Flash();
};

}  // namespace game
