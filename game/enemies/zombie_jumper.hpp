#pragma once
// ZombieJumper: placed with an older zombie in mode customMultiple, it points the first two
// entries of the zombie's route at the objects tagged `jumpA` and `jumpB`, so the zombie runs to
// one and then the other (a jump across a gap). The route must already hold two entries.

#include <string>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ZombieAI;

class ZombieJumper : public rg::Behaviour {
public:
    // --- set in the level editor ---
    rg::Ref<ZombieAI> zombieAI;
    std::string jumpA;
    std::string jumpB;

    void awake() override;

    static void describe(rg::TypeBuilder<ZombieJumper>& t);
};

}  // namespace game
