#pragma once
/// MenuNavigation: one step between menu panels, for buttons whose action the scene sets
/// (the showcase and options buttons of the front-end menu): `Go` hides every object of
/// `hide`, then shows every object of `show`. A button points its `click_target` at the object
/// carrying the step and its `click_method` at "Go".

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class MenuNavigation : public rg::Behaviour {
public:
    std::vector<rg::Ref<rg::GameObject>> hide;
    std::vector<rg::Ref<rg::GameObject>> show;

    void Go();

    static void describe(rg::TypeBuilder<MenuNavigation>& t);
};

}  // namespace game
