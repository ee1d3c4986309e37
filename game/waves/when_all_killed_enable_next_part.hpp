#pragma once
// WhenAllKilledEnableNextPart: holds back the older zombies beneath `activateWhenEnimesKilled`
// until no older zombie is left beneath itself, then lets them go and sends `triggerFunction` to
// `triggeredObject`.

#include <string>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ZombieAI;

class WhenAllKilledEnableNextPart : public rg::Behaviour {
public:
    rg::Ref<rg::GameObject> activateWhenEnimesKilled;
    /// Optional receiver of the by-name message `triggerFunction`.
    rg::Ref<rg::GameObject> triggeredObject;
    std::string triggerFunction;

    bool scan = true;
    std::vector<rg::Ref<ZombieAI>> zombinesToActivate;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<WhenAllKilledEnableNextPart>& t);
};

}  // namespace game
