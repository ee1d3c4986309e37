/*
 * Enters the behaviours of game/view in the engine's type registry, each under a string that
 * equals its class name.
 */
#include "game/view/register_view_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/view/change_sensitivity.hpp"
#include "game/view/collimator.hpp"
#include "game/view/crosshair.hpp"
#include "game/view/kawase_blur.hpp"
#include "game/view/mouse_look_orbit.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/view/night_vision.hpp"
#include "game/view/player_movement.hpp"
#include "game/view/range_finder.hpp"
#include "game/view/sniper_scope.hpp"
#include "game/view/weapon_sway.hpp"

namespace game {

// A new behaviour needs its header above and a line here. The strings are separate from the C++
// names, so renaming a class leaves its registered name unchanged. ScopeImageEffect has no entry
// because it is abstract; NightVision, which derives from it, has one.
void register_view_types(rg::TypeRegistry& types) {
    types.add<MouseLookParent>("MouseLookParent");
    types.add<MouseLookParentHelicopter>("MouseLookParentHelicopter");
    types.add<ChangeSensitivity>("ChangeSensitivity");
    types.add<Crosshair>("Crosshair");
    types.add<Collimator>("Collimator");
    types.add<WeaponSway>("WeaponSway");
    types.add<PlayerMovement>("PlayerMovement");
    types.add<SniperScope>("SniperScope");
    types.add<MouseLookOrbit>("MouseLookOrbit");
    types.add<RangeFinder>("RangeFinder");
    types.add<KawaseBlur>("KawaseBlur");
    types.add<NightVision>("NightVision");
}

}  // namespace game
