#pragma once
/// The two look behaviours (see mouse_look.hpp): MouseLookParent on the player of the levels
/// played on foot, MouseLookParentHelicopter on the rig of the helicopter ride. They behave
/// alike and each keeps its own class-wide values.

#include <array>
#include <utility>

#include "game/view/mouse_look.hpp"

namespace game {

class MouseLookParent final : public MouseLook<MouseLookParent> {
public:
    static void describe(rg::TypeBuilder<MouseLookParent>& t) { describe_look(t); }
};

class MouseLookParentHelicopter final : public MouseLook<MouseLookParentHelicopter> {
public:
    static void describe(rg::TypeBuilder<MouseLookParentHelicopter>& t) { describe_look(t); }
};

template <class E>
constexpr std::array<std::pair<const char*, E>, 3> look_axes_entries() {
    return {{{"MouseXandY", E::MouseXandY}, {"MouseX", E::MouseX}, {"MouseY", E::MouseY}}};
}
inline auto enum_entries(MouseLook<MouseLookParent>::Axes) { return look_axes_entries<MouseLook<MouseLookParent>::Axes>(); }
inline auto enum_entries(MouseLook<MouseLookParentHelicopter>::Axes) {
    return look_axes_entries<MouseLook<MouseLookParentHelicopter>::Axes>();
}

}  // namespace game
