#pragma once
// BloodSpatter: marks a zombie's head and the spot where its head splatter shows. It holds the
// two references for level authors and does nothing by itself.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class BloodSpatter : public rg::Behaviour {
public:
    // --- set in the level editor ---
    rg::Ref<rg::GameObject> head;
    rg::Ref<rg::GameObject> headSplatter;

    static void describe(rg::TypeBuilder<BloodSpatter>& t);
};

}  // namespace game
