#pragma once
/// The animation module: curves, clips, the clip player, animator controllers and the system
/// that advances them. Include this header to use any of it.
///
/// Set-up on an engine (the game and every test do this once):
///     register_anim_types(engine.types());
///     engine.add_system<AnimationSystem>(engine, content_root);   // content_root: see AnimationSystem

#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_library.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_curve.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/anim/float_properties.hpp"
#include "engine/anim/root_motion_receiver.hpp"

namespace rg {

class TypeRegistry;

/// Registers the module's component types ("ClipPlayer", "Animator") with their fields.
void register_anim_types(TypeRegistry& types);

}  // namespace rg
