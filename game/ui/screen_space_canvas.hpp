#pragma once
/// ScreenSpaceCanvas: keeps a screen overlay usable on a head-mounted display by turning its
/// canvas into a panel floating `distance` metres in front of the main camera, sized to cover
/// the view. Without a display (the game has no such mode today) it changes nothing and the
/// canvas stays a screen overlay. Runs after every frame update.

#include <glm/vec2.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {
class Canvas;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class ScreenSpaceCanvas : public rg::Behaviour {
public:
    /// 0 matches the screen width, 1 its height [Limit: 0 to 1].
    float matchWidthOrHeight = 0.0f;
    /// Metres in front of the camera.
    float distance = 1.0f;

    void late_update() override;

    static void describe(rg::TypeBuilder<ScreenSpaceCanvas>& t);

private:
    void UpdateTransform(rg::Canvas& canvas);

    glm::vec2 referenceResolution{0.0f, 0.0f};
    float _scaleX = -1.0f;
    float _scaleY = -1.0f;
    float _width = -1.0f;
    float _height = -1.0f;
    bool _vr = false;
    float _scaleFactor = 1.0f;
};

}  // namespace game
