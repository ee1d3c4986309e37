#pragma once
/// Animation assets held by components as fields (an Animator's controller, a
/// ClipPlayer's clips), so clones of a template share the same assets.
///
///     "controller": "anim/test/Bob"      // content/anim/test/Bob.controller.json, or null
///     "clips": ["anim/test/Bob"]         // content/anim/test/Bob.clip.json each
///
/// Loading is eager: reading the content file loads the asset (and a controller's clips)
/// through the engine's AnimationSystem library, so a missing or broken asset refuses the
/// scene or template as it loads, at the field, with the asset's own message as the reason,
/// rather than leaving an animator that silently does nothing mid-game. Loaded assets are
/// kept by the library, so every object naming one shares it. A reader without an engine, or
/// an engine without an AnimationSystem, refuses names with a reason. Written back as the
/// asset's name (or null). The codecs are in asset_fields_codec.hpp.

#include <string>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
