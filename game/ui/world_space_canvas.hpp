#pragma once
/// WorldSpaceCanvas: a label placed in the scene that faces the camera and keeps its size on
/// screen, by scaling with its depth in front of the main camera. World-space canvases are
/// drawn in the overlay pass after the scene, so the label already shows over walls and
/// enemies. Runs after every frame update; does nothing without a main camera.

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class WorldSpaceCanvas : public rg::Behaviour {
public:
    /// Local scale per metre of depth in front of the camera.
    float scale = 1.0f;

    void late_update() override;

    static void describe(rg::TypeBuilder<WorldSpaceCanvas>& t);
};

}  // namespace game
