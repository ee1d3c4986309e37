#pragma once
/// OffscreenIndicator: arrows at the screen's edge pointing at targets the player cannot see
/// (the next wave's spawn points, a teammate, a pickup). The HUD object carries it; the HUD
/// renderer draws `arrows()`.
///
/// Each frame in late_update the arrows are worked out anew against the main camera
/// (`Camera::main`). A target is in view when it is in front of the camera and projects inside
/// the screen rectangle shrunk by `margin` pixels on every side; it gets no arrow. Every other
/// live target gets one arrow on that inset rectangle, where the line from the screen centre
/// towards the target meets it. A target behind the camera is taken mirrored through the
/// camera's plane, so its arrow still points the way to turn: behind-left gives an arrow on the
/// left. A target exactly behind (or at the camera) points down.
///
/// Angles are in degrees, 0 pointing right (+x on screen), counter-clockwise positive (so 90
/// points up), in (-180, 180]. Positions are pixels from the bottom-left corner.
///
/// Targets whose object is destroyed drop out at the next refresh. Without a main camera there
/// are no arrows. Targets are set from code (they are live objects), so only `margin` is a
/// content field.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class Camera;

struct IndicatorArrow {
    Ref<Transform> target;
    int style = 0;            ///< the HUD's arrow look, as given to add_indicator
    glm::vec2 position{0.0f}; ///< pixels, bottom-left origin, on the inset screen edge
    float angle = 0.0f;       ///< degrees, 0 right, counter-clockwise positive
};

class OffscreenIndicator : public Behaviour {
public:
    /// Inset of the in-view rectangle and of the arrows from the screen edge, in pixels
    /// [Limit: 0 to half the smaller screen side; larger values are clamped].
    float margin = 40.0f;

    static void describe(TypeBuilder<OffscreenIndicator>& t);

    /// Follows `target` with an arrow of `style`. Adding a target again only changes its
    /// style. An empty handle is ignored.
    void add_indicator(Ref<Transform> target, int style = 0);
    /// Stops following `target`; false if it was not followed.
    bool remove_indicator(const Transform& target);
    bool remove_indicator(const Ref<Transform>& target);
    bool has_indicator(const Transform& target) const;
    /// Live targets being followed.
    std::size_t indicator_count() const;

    /// This frame's arrows, one per followed target out of view, in the order added.
    const std::vector<IndicatorArrow>& arrows() const { return arrows_; }

    void late_update() override;
    /// Works the arrows out now against `camera` (late_update uses the main camera); with no
    /// camera the list is emptied. Dead targets are dropped here.
    void refresh(const Camera* camera);

private:
    struct Indicated {
        Ref<Transform> target;
        int style;
    };
    std::vector<Indicated> targets_;
    std::vector<IndicatorArrow> arrows_;
};

}  // namespace rg
