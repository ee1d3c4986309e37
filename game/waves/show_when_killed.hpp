#pragma once
// ShowWhenKilled: holds its direct children back until every watched object is gone or inactive
// (checked every 0.2 s of game time).

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ShowWhenKilled : public rg::Behaviour {
public:
    static constexpr float kCheckInterval = 0.2f;

    std::vector<rg::Ref<rg::GameObject>> watchedObjects;

    float timer = 0.0f;
    bool waveEnabled = false;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<ShowWhenKilled>& t);
};

}  // namespace game
