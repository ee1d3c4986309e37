#pragma once
/// Screen: the size of the surface the game draws into, as a class-wide value
/// (`engine.shared<Screen>()`). The platform layer writes it when the window or the phone's
/// surface changes size; cameras read it for their viewport and aspect. Headless runs and
/// tests keep the default 1280 x 720 or set their own.

namespace rg {

struct Screen {
    int width = 1280;   ///< pixels [Limit: >= 1; smaller values are read as 1]
    int height = 720;   ///< pixels [Limit: >= 1; smaller values are read as 1]
    float dpi = 96.0f;  ///< dots per inch of the display; 0 when the platform cannot tell

    /// Width and height as the cameras use them: never below one pixel.
    float pixel_width() const { return width < 1 ? 1.0f : static_cast<float>(width); }
    float pixel_height() const { return height < 1 ? 1.0f : static_cast<float>(height); }
    /// Width over height.
    float aspect() const { return pixel_width() / pixel_height(); }
};

}  // namespace rg
