/*
 * Turns off-screen arrows, recorded Gui commands and debug data into coloured quads and strings on
 * an OverlayPainter. Arrows and Gui rectangles are scaled from their own screen size to the
 * framebuffer, debug lines and labels are projected and divided by w, and the figures panel is
 * laid out in framebuffer pixels directly. Pixel y grows upwards throughout, so the top edge of
 * the picture is at y = height. Whatever is painted later covers what was painted earlier, so the
 * order of calls is the stacking order.
 */
#include "engine/render/overlay/hud_drawing.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"
#include "engine/render/overlay/text_layout.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "engine/view/screen.hpp"

namespace rg {

namespace {

// Negative styles mirror positive ones and large ones wrap round, which keeps the index inside the
// palette: style -1 and style 5 both pick entry 1.
Color arrow_color(int style) {
    constexpr std::array<Color, 4> palette{{
        {1.0f, 0.35f, 0.2f, 0.9f},   // threats
        {1.0f, 0.85f, 0.2f, 0.9f},   // objectives
        {0.35f, 1.0f, 0.45f, 0.9f},  // friends
        {0.4f, 0.8f, 1.0f, 0.9f},    // pickups
    }};
    const auto index = static_cast<std::size_t>(style < 0 ? -style : style) % palette.size();
    return palette[index];
}

/// Clip-space point to framebuffer pixels; the caller has checked w > 0.
glm::vec2 to_pixels(const glm::vec4& clip, int width, int height) {
    // After the divide a visible coordinate runs from -1 to 1: x / w = 0.5 at width 800 gives (0.5
    // + 1) * 0.5 * 800 = 600.
    return {(clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(width),
            (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(height)};
}

// Smallest clip w a debug point may have, which keeps the divide in to_pixels away from zero and
// negative values.
constexpr float near_w = 1e-3f;

}  // namespace

void draw_indicator_arrows(Engine& engine, const ComponentSet<OffscreenIndicator>& indicators, OverlayPainter& painter,
                           int width, int height) {
    const Screen& screen = engine.shared<Screen>();
    // Dividing as floats keeps fractions: a 1920-pixel framebuffer over a 1280-pixel Screen gives
    // 1.5.
    const float sx = static_cast<float>(width) / screen.pixel_width();
    const float sy = static_cast<float>(height) / screen.pixel_height();
    indicators.for_each([&](const OffscreenIndicator& indicator) {
        if (indicator.destroy_pending()) return;
        for (const IndicatorArrow& arrow : indicator.arrows()) {
            const glm::vec2 at{arrow.position.x * sx, arrow.position.y * sy};
            const float radians = arrow.angle * 3.14159265f / 180.0f;
            const glm::vec2 along{std::cos(radians), std::sin(radians)};
            // The direction turned a quarter counter-clockwise, used to spread the base to both
            // sides.
            const glm::vec2 across{-along.y, along.x};
            // For an arrow at (100, 50) with angle 0, half is 14: the tip lands at (114, 50) and
            // the base corners at (86, 38.8) and (86, 61.2).
            const float half = indicator_arrow_length * 0.5f;
            const glm::vec2 tip = at + along * half;
            const glm::vec2 base = at - along * half;
            // A triangle as a quad whose last two corners meet at the tip.
            painter.fill_corners({base - across * (half * 0.8f), base + across * (half * 0.8f), tip, tip},
                                 arrow_color(arrow.style));
        }
    });
}

void draw_gui(Engine& engine, OverlayPainter& painter, int width, int height) {
    const UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return;
    const Gui& gui = ui->gui();
    // The UI's screen size, as canvases use (the Gui keeps the one of its last begin_frame).
    const PointMap map = PointMap::scale(static_cast<float>(width) / ui->screen_width(),
                                         static_cast<float>(height) / ui->screen_height());
    for (const GuiCommand& command : gui.commands()) {
        // The background goes in before the label's text, or it would cover the glyphs. Commands
        // of other kinds get the background alone.
        painter.fill(command.rect, command.style.background, map);
        if (command.kind == GuiCommand::Kind::label)
            painter.text(command.text, command.rect, command.style.font_size, command.style.alignment,
                         command.style.text_color, {}, true, map);
    }
}

void draw_debug_lines(const DebugLines& lines, const glm::mat4& view_projection, OverlayPainter& painter, int width,
                      int height) {
    for (const DebugLines::Line& line : lines.lines) {
        glm::vec4 a = view_projection * glm::vec4(line.from, 1.0f);
        glm::vec4 b = view_projection * glm::vec4(line.to, 1.0f);
        // A line with both ends behind has nothing to show. With one end behind, that end slides
        // along the line until its w equals near_w: for a.w = -1 and b.w = 3 the factor is 2.999 /
        // 4 = 0.74975, and 3 - 4 * 0.74975 = 0.001. The cut must happen in clip space, before
        // to_pixels divides.
        if (a.w < near_w && b.w < near_w) continue;
        // Cut the part behind the camera so the divide never flips it across the screen.
        if (a.w < near_w) a = b + (a - b) * ((b.w - near_w) / (b.w - a.w));
        else if (b.w < near_w) b = a + (b - a) * ((a.w - near_w) / (a.w - b.w));
        const glm::vec2 p = to_pixels(a, width, height);
        const glm::vec2 q = to_pixels(b, width, height);
        const glm::vec2 d = q - p;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A unit vector at right angles to the line, so the quad reaches one pixel to each side.
        // The fallback avoids dividing by zero when both ends fall on the same pixel position, as
        // for a line seen end on.
        const glm::vec2 side = length > 1e-4f ? glm::vec2{-d.y, d.x} / length : glm::vec2{0.0f, 1.0f};
        painter.fill_corners({p - side, q - side, q + side, p + side}, line.colour);
    }
    for (const DebugLines::Label& label : lines.labels) {
        const glm::vec4 clip = view_projection * glm::vec4(label.at, 1.0f);
        if (clip.w < near_w) continue;
        const glm::vec2 at = to_pixels(clip, width, height);
        // The box is centred on the point, so (500, 300) gives x from 300 to 700 and y from 290 to
        // 310. Wrapping is off, so a label wider than the box stays on one line.
        painter.text(label.text, UiRect{at.x - 200.0f, at.y - 10.0f, 400.0f, 20.0f}, 14, TextAlignment::middle_center,
                     label.colour, {}, false);
    }
}

std::string debug_figures_text(const Engine& engine, const RenderStats& stats) {
    const std::size_t zombies = engine.world().find_all_with_tag("Enemy").size();
    char text[256];
    // snprintf cuts the text at 255 characters plus the terminator, so it cannot overrun the
    // buffer. The cast gives %lld its exact type on platforms where a 64-bit integer is a plain
    // long.
    std::snprintf(text, sizeof text, "frame %.1f ms\ndraw calls %d\ntriangles %lld\nobjects %d\nzombies alive %zu",
                  stats.frame_ms, stats.draw_calls, static_cast<long long>(stats.triangles), stats.objects, zombies);
    return text;
}

void draw_debug_figures(Engine& engine, const RenderStats& stats, OverlayPainter& painter, int height) {
    const std::string text = debug_figures_text(engine, stats);
    constexpr int font_size = 14;
    constexpr float pad = 6.0f, corner = 8.0f;
    // Must be the same default font and size as the text call below, or the panel would be
    // measured for different glyphs.
    const FontLibrary::Entry font = painter.fonts().atlas({}, font_size);
    // Sized to its text; a rough size keeps the dark panel when there is no font to measure.
    const glm::vec2 size = font.atlas ? measure_text(*font.atlas, text) : glm::vec2{150.0f, 80.0f};
    // The y is the panel's lower edge, counted down from the top: at height 720 with the fallback
    // size of 150 by 80 it is 720 - 8 - 80 - 12 = 620, and the 92-pixel-high panel ends at 712.
    const UiRect panel{corner, static_cast<float>(height) - corner - size.y - 2 * pad, size.x + 2 * pad, size.y + 2 * pad};
    painter.fill(panel, Color{0.0f, 0.0f, 0.0f, 0.6f});
    painter.text(text, UiRect{panel.x + pad, panel.y + pad, size.x + 1.0f, size.y}, font_size,
                 TextAlignment::upper_left, Color{0.9f, 1.0f, 0.9f, 1.0f}, {}, false);
}

}  // namespace rg
