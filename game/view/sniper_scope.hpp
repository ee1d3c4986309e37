#pragma once
/// SniperScope: on the scope camera object. After every frame update it follows `target`,
/// turns `compass` to the target's heading, and reads the engine's own input:
///   zoom in   scroll wheel up, "+" or keypad "+" (tested first)
///   zoom out  scroll wheel down, "-" or keypad "-"
///   night     "n" or the middle mouse button: toggles the NightVision effect on this object
/// Zoom presses are ignored while an eased step runs. Each accepted step moves `zoomX` by one
/// (0 to 5) and, together with it, the class-wide RangeFinder::zoomFactor (±2),
/// KawaseBlur::BlurSpread (±0.25) and KawaseBlur::Iterations (±2); the orbit look's speeds
/// become the new field of view (200 at the default field of view). A press past either end
/// changes nothing and plays nothing.

#include <array>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/routine.hpp"

namespace rg {
class AudioSource;
class Camera;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class SniperScope : public rg::Behaviour {
public:
    static constexpr int lastZoomStep = 5;

    rg::Ref<rg::AudioSource> AudioSource;
    rg::AudioClipRef Zoom;  ///< played on each accepted zoom step
    rg::AudioClipRef Swap;  ///< played on each night-vision switch
    float ZoomVolume = 1.0f;
    float SwapVolume = 1.0f;
    rg::Ref<rg::GameObject> target;   ///< the point the scope follows
    rg::Ref<rg::GameObject> compass;  ///< turned to (0, 0, target's yaw)
    bool softZoom = true;             ///< ease each step over timeDuringZooming
    bool soundEffects = true;
    float defaultFov = 60.0f;  ///< degrees, at start
    std::array<float, 6> zoomFov{60.0f, 30.0f, 15.0f, 8.0f, 4.0f, 1.0f};  ///< degrees by zoom step
    float timeDuringZooming = 0.2f;  ///< seconds of one eased step
    int zoomX = 0;                   ///< current zoom step, 0 to 5
    float currentZoom = 60.0f;       ///< field of view at the end of the last step, degrees
    bool isLerping = false;          ///< an eased step runs
    double timeStartLerp = 0.0;      ///< game time the eased step began, seconds
    float timeSinceStarted = 0.0f;
    float zoomComplete = 0.0f;       ///< fraction of the eased step done, 0 to 1
    bool nightVision = false;        ///< flips on each switch; starts false whatever the scene says
    rg::Ref<rg::Camera> sniperCam;   ///< the camera on the same object

    void start() override;
    void late_update() override;

    static void describe(rg::TypeBuilder<SniperScope>& t);

private:
    void zoomInOut();
    rg::Routine lerpZoom(float newZoom);
    void step_zoom(int direction);
    void toggle_night_vision();
    void play(const rg::AudioClipRef& clip, float volume);
    void set_fov(float degrees);
};

}  // namespace game
