#pragma once
/// MouseLook<Self>: the drag-to-look behaviour shared by MouseLookParent (on foot) and
/// MouseLookParentHelicopter (the helicopter ride). It accumulates a yaw and a pitch from the
/// touch-control layer's "Mouse X"/"Mouse Y" axes, wraps and clamps them and writes them as
/// the local rotation of `child` (the camera holder); the object carrying it never turns.
///
/// Each derived class has its own class-wide values (`Self::Shared`, one struct per class), so
/// a scene holding both looks computes each from its own instance and they share no state.
///
/// Turn rate, recomputed every frame: the "Sensitivity" read when the behaviour woke, divided
/// by 2.6 while the held weapon aims (`ZoomState::zoomed`), times 0.12 in build scene 2 and
/// 0.09 elsewhere; degrees per unit of look axis. With the default 25 that is 2.25 (3.0 in
/// scene 2), or 0.8653847 (1.1538461) zoomed. No frame time enters: the axes are already
/// this frame's motion.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
class TouchControls;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

/// The class-wide values of one look class. 175 only stands until the first look update.
struct LookSensitivities {
    float StandardSensitivityX = 175.0f;  ///< this frame's sensitivity before the scene factor
    float StandardSensitivityY = 175.0f;
    float sensitivityX = 175.0f;  ///< working sensitivity, degrees per unit of "Mouse X"
    float sensitivityY = 175.0f;  ///< working sensitivity, degrees per unit of "Mouse Y"
};

template <class Self>
class MouseLook : public rg::Behaviour {
public:
    enum class Axes { MouseXandY = 0, MouseX = 1, MouseY = 2 };
    /// One struct type per look class: the two classes never share these values.
    struct Shared : LookSensitivities {};

    static constexpr float zoomDivisor = 2.6f;
    static constexpr float sceneTwoFactor = 0.12f;
    static constexpr float sceneFactor = 0.09f;

    rg::Ref<rg::GameObject> child;   ///< the camera holder whose local rotation the look sets
    Axes Axis = Axes::MouseXandY;    ///< which axes turn the view
    float minimumX = -360.0f;        ///< yaw clamp, degrees
    float maximumX = 360.0f;
    float minimumY = -60.0f;         ///< pitch clamp, degrees (positive looks up)
    float maximumY = 60.0f;
    float rotationX = 0.0f;          ///< accumulated yaw, degrees
    float rotationY = 0.0f;          ///< accumulated pitch, degrees
    float sensitivity = 20.0f;       ///< the stored "Sensitivity" as read at wake
    float startSensitivtyX = 0.0f;   ///< base of reduceSensitivity / fullSensitivity (never set)
    float startSensitivtyY = 0.0f;

    /// This class's class-wide values.
    Shared& shared() const;

    /// Called by the scope toggle. Both are overwritten by the next look update, so the lasting
    /// slow-down while aiming is the zoom rule, not these.
    void reduceSensitivity();
    void fullSensitivity();
    /// Called by the settings after the stored sensitivity changed. Changes nothing: a look
    /// keeps the sensitivity it read at wake, so a new setting applies from the next level.
    static void ResetSensitivity() {}

    /// One wrap by 360 degrees at most per axis, then the clamps.
    void Adjust360andClamp();
    /// Wraps and clamps, then sets `child`'s local rotation to the yaw about up.
    void KeyLookAround();
    /// Wraps and clamps, then turns `child` on by the pitch about (-1, 0, 0).
    void KeyLookUp();

    /// Reads "Sensitivity" (fallback: DefaultSensitivity) and logs it.
    void awake() override;
    /// Locks the pointer, so desktop mouse motion looks around.
    void start() override;
    void update() override;

    static void describe_look(rg::TypeBuilder<Self>& t);

private:
    rg::TouchControls* controls();
    rg::Ref<rg::TouchControls> controls_;
};

}  // namespace game
