#pragma once
/// Graphic: a widget that draws something in its RectTransform (Image, Panel, Text) and may
/// catch the pointer. Only graphics catch the pointer: a widget is hit where a graphic of it,
/// or of one of its children, is hit.
///
/// A graphic catches the pointer when `raycast_target` is set, the behaviour is enabled, its
/// object is active, it has a RectTransform, its canvas is an enabled screen-overlay canvas,
/// and its canvas groups are interactable and block raycasts (see canvas_group.hpp).

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycast_target = true;

    /// `color` with its alpha multiplied by the canvas groups above: what the renderer draws.
    Color effective_color() const;
    /// True when this graphic catches the pointer now (see above).
    bool catches_pointer() const;
};

}  // namespace rg
