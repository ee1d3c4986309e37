/*
 * Records boxes and labels as commands, each with its own copy of the style.
 */
#include "engine/ui/gui.hpp"

namespace rg {

void Gui::box(const UiRect& rect, const GuiStyle& style) {
    commands_.push_back(GuiCommand{GuiCommand::Kind::box, rect, {}, style});
}

void Gui::label(const UiRect& rect, std::string text, const GuiStyle& style) {
    commands_.push_back(GuiCommand{GuiCommand::Kind::label, rect, std::move(text), style});
}

void Gui::begin_frame(float width, float height) {
    // clear() keeps the vector's capacity, so later frames can reuse its storage.
    commands_.clear();
    screen_width_ = width;
    screen_height_ = height;
}

}  // namespace rg
