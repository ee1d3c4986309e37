#pragma once
// ShowAtWaypoint: hides its objects when the level starts and shows them at a waypoint.

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ShowAtWaypoint : public rg::Behaviour {
public:
    int waypointIndex = 0;
    std::vector<rg::Ref<rg::GameObject>> objects;

    void start() override;

    static void describe(rg::TypeBuilder<ShowAtWaypoint>& t);

private:
    void Waypoint_Change(int index);
    void set_all_active(bool active);
};

}  // namespace game
