#pragma once
/// Pose: the property values of one moment, one per binding slot, and the writer that blends
/// them and puts them on objects.
///
/// A PoseBuffer holds a value for each slot of its object's PoseBindings and whether the pose
/// sets it; it is reused frame after frame, so writing a pose allocates nothing once every clip
/// has played. Poses blend linearly, slot by slot. A property one side of a blend does not
/// animate takes its rest value there: the value it had when this writer first needed it
/// (before any animation wrote it), so a half-weight layer holds a property halfway from where
/// it rests. Euler angles read back from a transform are moved by whole turns to lie near the
/// value they blend with, so 350 and -10 degrees blend as the same angle.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/pose_bindings.hpp"

namespace rg {

class GameObject;

struct PoseBuffer {
    std::vector<float> values;
    std::vector<unsigned char> set;  ///< 1 where the pose holds a value

    bool has(int slot) const { return static_cast<std::size_t>(slot) < set.size() && set[static_cast<std::size_t>(slot)]; }
};

class PoseWriter {
public:
    /// `owner_label` names the animating component in log lines ("Animator").
    PoseWriter(GameObject& root, std::string owner_label) : bindings_(root, std::move(owner_label)) {}

    /// The binding of `clip` (not null) on this object, made the first time; see PoseBindings.
    int bind(const ClipHandle& clip) { return bindings_.bind(clip); }
    const AnimationClip& bound_clip(int binding) const { return bindings_.clip(binding); }

    /// Empties `pose`, sized for every slot bound so far.
    void clear(PoseBuffer& pose) const;
    /// Samples every curve of the bound clip at clip time `t` (seconds) into `pose`.
    void sample(int binding, float t, PoseBuffer& pose);
    /// Blends `over` into `under` at weight `w` in [0, 1]; what only `under` sets stays.
    void blend(PoseBuffer& under, const PoseBuffer& over, float w);
    /// Writes every property `pose` sets, object by object in path order; an object's active
    /// flag goes last. Missing objects, components and properties are skipped, told once each.
    void apply(const PoseBuffer& pose);

private:
    void fit(PoseBuffer& pose) const;
    PoseBindings bindings_;
};

}  // namespace rg
