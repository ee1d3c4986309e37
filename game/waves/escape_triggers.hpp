#pragma once
// TrackPresident sends its zombie at the President; StartEscape starts the President's escape
// run on its first frame (place it beneath a wave template or a delayed group).

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class ZombieAIv2;

class TrackPresident : public rg::Behaviour {
public:
    rg::Ref<ZombieAIv2> zAI;

    void start() override;

    static void describe(rg::TypeBuilder<TrackPresident>& t);
};

class StartEscape : public rg::Behaviour {
public:
    void start() override;
};

}  // namespace game
