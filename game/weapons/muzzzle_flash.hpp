#pragma once
// MuzzzleFlash1 and MuzzzleFlash2: the muzzle flash object a weapon shows at each shot. It
// hides itself on its first frame; every frame it is shown it turns by a random whole number of
// degrees about its vertical axis, makes its renderer visible and starts one more flicker
// routine, which flips the renderer between visible and hidden at random intervals for as long
// as the object stays shown. The two differ only in the bounds of their random turn.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

/// What both flashes do; `kTurnFrom` and `kTurnTo` are the bounds handed to the engine's
/// integer random range (lower bound included, upper excluded, the lower returned when the
/// upper is not above it).
class MuzzleFlashFlicker : public rg::Behaviour {
public:
    /// Shortest and longest wait between two flips of a flicker routine, seconds.
    float minWaitTime = 0.0f;
    float maxWaitTime = 0.0f;
    /// The object's renderer, taken every frame the flash is shown.
    rg::Ref<rg::MeshRenderer> muzzleflash;

    /// Hides the flash's object.
    void start() override;
    /// Shown: renderer visible, the random turn, one more flicker routine.
    void update() override;
    /// Waits minWaitTime to maxWaitTime seconds, flips the renderer, again and again; ends
    /// when the object is hidden.
    rg::Routine Flicker();

protected:
    MuzzleFlashFlicker(int turn_from, int turn_to) : turn_from_(turn_from), turn_to_(turn_to) {}

private:
    int turn_from_;
    int turn_to_;
};

/// Turns by 0 to 358 degrees (the range 0 to 359).
class MuzzzleFlash1 : public MuzzleFlashFlicker {
public:
    static constexpr int kTurnFrom = 0;
    static constexpr int kTurnTo = 359;
    MuzzzleFlash1() : MuzzleFlashFlicker(kTurnFrom, kTurnTo) {}
    static void describe(rg::TypeBuilder<MuzzzleFlash1>& t);
};

/// The same range with its bounds given the other way round, 359 and 0: with the engine's
/// range rule every turn is 359 degrees.
class MuzzzleFlash2 : public MuzzleFlashFlicker {
public:
    static constexpr int kTurnFrom = 359;
    static constexpr int kTurnTo = 0;
    MuzzzleFlash2() : MuzzleFlashFlicker(kTurnFrom, kTurnTo) {}
    static void describe(rg::TypeBuilder<MuzzzleFlash2>& t);
};

}  // namespace game
