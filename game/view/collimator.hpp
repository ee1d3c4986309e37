#pragma once
/// Collimator: the sight object of a scoped weapon. It switches its object off when the level
/// starts; the weapon's animation callbacks ShowCollimator / HideCollimator (and its reloads and
/// putting it away) switch it on and off from then on.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class Collimator : public rg::Behaviour {
public:
    void start() override;
    static void describe(rg::TypeBuilder<Collimator>& t);
};

}  // namespace game
