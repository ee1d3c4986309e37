#pragma once
// Decorative motions, each on its own object:
//
//   RotorSpin         turns about its own up axis by `speed` degrees every physics step
//   rotorVideo        turns about its own back axis (0, 0, -1) by `speed` degrees every physics step
//   Turbelence        bobs: each frame its world height changes by Perlin noise at (game time,
//                     0) minus 0.5 metres; the changes add up, so it wanders with no fixed centre
//   wind_rot          turns about its own up axis by 0.05 degrees every frame
//   FaceCamera        keeps its forward axis along the line from the main camera to itself
//   lookAt            keeps its forward axis pointed at `player`
//   WorldOffsetApply  keeps the world rotation it was created with, however its parent turns

#include <glm/gtc/quaternion.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class RotorSpin : public rg::Behaviour {
public:
    float speed = 10.0f;  ///< degrees per physics step

    void fixed_update() override;

    static void describe(rg::TypeBuilder<RotorSpin>& t);
};

class rotorVideo : public rg::Behaviour {
public:
    float speed = 10.0f;  ///< degrees per physics step

    void fixed_update() override;

    static void describe(rg::TypeBuilder<rotorVideo>& t);
};

class Turbelence : public rg::Behaviour {
public:
    void update() override;

    static void describe(rg::TypeBuilder<Turbelence>& t);
};

class wind_rot : public rg::Behaviour {
public:
    static constexpr float degreesPerFrame = 0.05f;

    void update() override;

    static void describe(rg::TypeBuilder<wind_rot>& t);
};

class FaceCamera : public rg::Behaviour {
public:
    void update() override;

    static void describe(rg::TypeBuilder<FaceCamera>& t);
};

class lookAt : public rg::Behaviour {
public:
    /// What to face; optional (without it the object keeps its rotation).
    rg::Ref<rg::Transform> player;

    void update() override;

    static void describe(rg::TypeBuilder<lookAt>& t);
};

class WorldOffsetApply : public rg::Behaviour {
public:
    /// The world rotation at creation, set again after every frame's updates.
    glm::quat initalQ{1.0f, 0.0f, 0.0f, 0.0f};

    void awake() override;
    void late_update() override;

    static void describe(rg::TypeBuilder<WorldOffsetApply>& t);
};

}  // namespace game
