#pragma once
/// Pose: sampled property values of one moment, and the writer that puts them on objects.
///
/// Poses blend linearly, property by property. A property one side of a blend does not animate
/// takes its rest value there: the value it had when this writer first needed it (before any
/// animation wrote it), so a half-weight layer holds a property halfway from where it rests. Euler angles read back from a transform are moved by whole turns to lie near the
/// value they blend with, so 350 and -10 degrees blend as the same angle.

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/anim/animation_clip.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class GameObject;
class Component;

using Pose = std::map<PropertyBinding, float>;

/// Samples every curve of `clip` at clip time `t` (seconds) into `out`.
void sample_clip(const AnimationClip& clip, float t, Pose& out);

class PoseWriter {
public:
    /// `owner_label` names the animating component in log lines ("Animator").
    PoseWriter(GameObject& root, std::string owner_label);

    /// Writes every property of `pose`; bindings whose object or component is missing are
    /// skipped with one warning each.
    void apply(const Pose& pose);
    /// The rest value of a bound property (its value when first asked for), or `fallback` if
    /// it cannot be found. Euler angles are returned within half a turn of `fallback`.
    float rest_value(const PropertyBinding& binding, float fallback);

    /// Blends `over` into `under` at weight `w` in [0, 1].
    void blend(Pose& under, const Pose& over, float w);

private:
    GameObject* resolve(const std::string& path);
    float present_value(const PropertyBinding& binding, float fallback);
    Component* component_of(GameObject& object, const PropertyBinding& binding);
    void warn_once(const std::string& key, const std::string& text);

    GameObject* root_;
    std::string label_;
    std::unordered_map<std::string, Ref<GameObject>> paths_;
    std::set<std::string> warned_;
    Pose rest_;
};

}  // namespace rg
