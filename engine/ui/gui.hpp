#pragma once
/// Gui: immediate-mode boxes and labels for `on_gui` behaviours (debug read-outs, the
/// fallback menus), recorded into a draw list that the renderer draws.
///
/// Each call appends one command to the list in call order (later on top). The UI system
/// clears the list at the start of every frame (its begin_frame), so after a frame the list
/// holds exactly the calls that frame's on_gui hooks made. Rectangles are screen pixels,
/// origin bottom-left, y up, like every other UI rectangle.

#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

/// How a box or label looks: the box is filled with `background` (a plain colour texture);
/// label text is drawn in `text_color` at `font_size` pixels.
struct GuiStyle {
    Color background = Color::clear();
    Color text_color = Color::white();
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;
    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

struct GuiCommand {
    enum class Kind { box, label };
    Kind kind = Kind::box;
    UiRect rect;
    /// Empty for a box.
    std::string text;
    GuiStyle style;
};

class Gui {
public:
    /// A filled rectangle in `style.background`.
    void box(const UiRect& rect, const GuiStyle& style);
    /// A text in `rect`, over a box of `style.background` when that is not fully clear.
    void label(const UiRect& rect, std::string text, const GuiStyle& style = {});

    float screen_width() const { return screen_width_; }
    float screen_height() const { return screen_height_; }

    /// This frame's commands, in call order.
    const std::vector<GuiCommand>& commands() const { return commands_; }

    // --- used by the UI system ---
    void begin_frame(float width, float height);

private:
    std::vector<GuiCommand> commands_;
    float screen_width_ = 0.0f;
    float screen_height_ = 0.0f;
};

}  // namespace rg
