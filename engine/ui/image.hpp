#pragma once
/// Image: a sprite (or a plain colour when it has none) drawn in the widget's rectangle.
/// Panel: the same, used as a background; kept as its own type so scenes say what they mean.
///
/// `fill_amount` is the part of the image drawn, from the left (health bars, reload rings);
/// the renderer reads it, hit tests use the whole rectangle. The enabled flag of the behaviour
/// shows or hides it.

#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_assets.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class Image : public Graphic {
public:
    SpriteRef sprite;
    /// [Limit: 0 to 1; `set_fill_amount` clamps, and the renderer reads `clamped_fill_amount()`].
    float fill_amount = 1.0f;

    void set_fill_amount(float amount);
    float clamped_fill_amount() const;

    static void describe(TypeBuilder<Image>& t);

protected:
    /// The fields Image and Panel both list (defined, and used, in image.cpp).
    template <class T>
    static void describe_fields(TypeBuilder<T>& t);
};

class Panel : public Image {
public:
    static void describe(TypeBuilder<Panel>& t);
};

}  // namespace rg
