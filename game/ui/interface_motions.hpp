#pragma once
/// Small behaviours that move or fade interface objects: the spinning loading circle, the
/// blinking text, the panel that starts transparent and the fade image cleared at creation; and
/// the turntable of the menu's weapon showcase.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Image;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

/// Turns its rectangle about the screen axis on game time (it stands still while paused).
class LoadingCircle : public rg::Behaviour {
public:
    /// Degrees per second, counter-clockwise.
    static constexpr float rotateSpeed = 200.0f;
    void update() override;
    static void describe(rg::TypeBuilder<LoadingCircle>&) {}
};

/// Turns its object about its parent's up axis (the world's, for a root) on game time: the
/// menu's weapon showcase turns the shown weapon with it.
class TurnTable : public rg::Behaviour {
public:
    float degreesPerSecond = 30.0f;  ///< counter-clockwise seen from above; negative turns the other way
    void update() override;
    static void describe(rg::TypeBuilder<TurnTable>& t);
};

/// Shows the text on its object in the second half of every second of game time.
class BlinkingText : public rg::Behaviour {
public:
    float timer = 0.0f;  ///< seconds into the current cycle
    void update() override;
    static void describe(rg::TypeBuilder<BlinkingText>& t);
};

/// Sets the canvas group on its object to alpha 0 when the level starts; nothing raises it.
class PanelFadeIn : public rg::Behaviour {
public:
    float fadeTime = 0.5f;  ///< seconds; kept for the scene, unused by the start
    void start() override;
    static void describe(rg::TypeBuilder<PanelFadeIn>& t);
};

/// Clears the alpha of `fadeImage` when created, keeping its colour.
class FadeReset : public rg::Behaviour {
public:
    rg::Ref<rg::Image> fadeImage;
    void awake() override;
    static void describe(rg::TypeBuilder<FadeReset>& t);
};

}  // namespace game
