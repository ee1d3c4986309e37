#pragma once
/// RootMotionReceiver: a behaviour that takes its object's root motion itself, in place of the
/// Animator moving the object (a character controller, a navigation agent that walks at the
/// pace of the animation).
///
/// Implement it on a behaviour on the same object as the Animator:
///     class Walker : public Behaviour, public RootMotionReceiver {
///         void on_animator_move(Animator& animator) override { ... animator.delta_position() ... }
///     };
///
/// When: once in every frame the Animator advances (the AnimationSystem's pass, after update
/// and routines, before late_update), after the frame's pose is written and before the frame's
/// clip events are called; on frames without root motion too (the deltas are then zero).
/// What: `animator.delta_position()` is the base layer's root displacement of the frame, in
/// world metres (the clip's displacement in the object's own axes, turned by the object's world
/// rotation); `animator.delta_rotation()` is the frame's turn about the object's own up axis,
/// applied on the right (`rotation() * delta_rotation()`).
/// Who: every receiver on the object, in component order, enabled or not; none once it is being
/// destroyed, and none if the frame's pose deactivated the object. While the object has one, the
/// Animator leaves the object where it is, whatever `apply_root_motion` says; with none, the
/// Animator moves the object itself if `apply_root_motion` is set.
/// The Animator looks for receivers when it first advances and again whenever the object's
/// components change (one added or destroyed), not every frame.

namespace rg {

class Animator;

class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    /// Takes this frame's root motion from `animator` (see above).
    virtual void on_animator_move(Animator& animator) = 0;
};

}  // namespace rg
