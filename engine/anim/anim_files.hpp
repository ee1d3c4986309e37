#pragma once
/// Reading animation content: clip files, animator controller files and curves.
///
/// Files are JSON (comments allowed). Every reader takes the text and the file name and returns
/// the asset or exactly one message "<file>: <JSON pointer>: <reason>" (the pointer is "/" for
/// the whole document); none throws. Unknown members are refused, so typos show up at once.
///
/// Curve: an array of keys, or {"keys": [...], "pre_wrap": W, "post_wrap": W} with W one of
/// "clamp" (default), "loop", "ping_pong". A key is [time, value] or [time, value, in, out]
/// (tangents in value per second); times must not decrease. A key without tangents is linear
/// on both sides: its tangents are the slopes to its neighbours.
///
/// Clip file:
///     {"clip": "Zombie/Walk",          // asset name, required
///      "length": 1.0,                  // seconds, > 0, required
///      "loop": true,                   // default false
///      "curves": [{"path": "Group/Main", "property": "position.y", "keys": [[0, 0], [0.5, 0.1, 0, 0], [1, 0]]}],
///      "events": [{"time": 0.5, "method": "Footstep", "arg": 1}],   // arg: int, float, string or absent
///      "root_motion": {"position.z": [[0, 0], [1, 1.4]], "rotation.y": [[0, 0], [1, 0]]}}
///   path is relative to the animated object ("" or absent: the object); property is one of
///   position.x|y|z, rotation.x|y|z (degrees), scale.x|y|z, active, or "Type.name" for a
///   registered component float; a property may be animated once per path. Event times lie in
///   [0, length]. Root motion takes position.x|y|z (metres, in the root's own axes) and
///   rotation.y (degrees), each the displacement since clip time 0.
///
/// Controller file:
///     {"controller": "Zombie",
///      "parameters": [{"name": "Walk", "type": "bool", "default": false}],   // trigger|bool|float|int
///      "layers": [{"name": "Base", "weight": 1, "default": "Idle",            // default: first state
///                  "states": [{"name": "Idle", "clip": "Zombie/Idle", "speed": 1, "speed_param": "WalkSpeed"}],
///                  "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "if": true}],
///                                   "duration": 0.2, "exit_time": null}]}]}
///   "clip" may be null (an empty state); "speed" (>= 0, default 1) and "speed_param" (a float
///   parameter) are optional. "from" is a state or "any" (no state may be called "any").
///   Conditions: a trigger takes no test ({"param": "Attack"}); a bool takes "if": true|false;
///   a float takes "greater" or "less"; an int takes "equals", "not_equals", "greater" or "less".
///   A transition needs conditions or an "exit_time" (normalized time of its source, >= 0);
///   "duration" is the cross-fade in seconds (default 0). Layer weight is in [0, 1].
///
/// Curves held as component fields are read through animation_curve_codec.hpp.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_curve.hpp"
#include "engine/anim/animator_controller.hpp"

namespace rg {

/// The asset, or the one reason it could not be read.
template <class T>
struct AnimParseResult {
    std::shared_ptr<const T> asset;
    std::string error;
    bool ok() const { return asset != nullptr; }
};

/// What a controller file's clip name found: the clip, or why there is none.
struct ClipLookupResult {
    ClipHandle clip;
    /// The reason when `clip` is null ("" reads as "no clip '<name>'").
    std::string error;

    ClipLookupResult(ClipHandle found = nullptr) : clip(std::move(found)) {}
    ClipLookupResult(AnimParseResult<AnimationClip> loaded)
        : clip(std::move(loaded.asset)), error(std::move(loaded.error)) {}
};

/// Finds a clip by asset name for a controller file. A lookup that returns a plain handle
/// (null if there is none) fits too; one that returns a load result passes its error on, and
/// the controller's message then ends with the clip file's own message.
using ClipLookup = std::function<ClipLookupResult(std::string_view clip_name)>;

AnimParseResult<AnimationClip> parse_clip(std::string_view text, std::string_view file_name);
AnimParseResult<AnimatorController> parse_animator_controller(std::string_view text, std::string_view file_name,
                                                              const ClipLookup& clips);

/// Reads a curve in the file form above; returns "" or "<JSON pointer below `value`>: <reason>".
std::string read_curve(const nlohmann::json& value, AnimationCurve& out);
/// Writes a curve in the file form above (keys always with tangents).
nlohmann::json write_curve(const AnimationCurve& curve);

}  // namespace rg
