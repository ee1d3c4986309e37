#pragma once
/// DebugLines: lines and labels that behaviours draw as aids for level authors and
/// maintainers (a zombie's chosen goal, an agent's path), as a class-wide value
/// (`engine.shared<DebugLines>()`). The renderer draws them, over the scene, only while the
/// debug overlay is on, and clears the list at the end of every rendered frame; headless runs
/// clear it at the end of each frame too, so it never grows. Cheap enough to call every frame:
/// nothing is drawn or stored beyond one vector entry per call.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/math/color.hpp"

namespace rg {

struct DebugLines {
    struct Line {
        glm::vec3 from{0.0f}, to{0.0f};  ///< world, metres
        Color colour = Color::white();
    };
    struct Label {
        glm::vec3 at{0.0f};  ///< world, metres
        std::string text;
        Color colour = Color::white();
    };

    std::vector<Line> lines;
    std::vector<Label> labels;
    /// True while something draws the lines (the render system sets it with the debug overlay).
    /// Calls are accepted either way; a behaviour whose aid costs more than a call or two per
    /// frame (every zombie's route) skips building it while this is false.
    bool shown = false;

    void line(const glm::vec3& from, const glm::vec3& to, const Color& colour) { lines.push_back({from, to, colour}); }
    void label(const glm::vec3& at, std::string text, const Color& colour = Color::white()) {
        labels.push_back({at, std::move(text), colour});
    }
    void clear() {
        lines.clear();
        labels.clear();
    }
};

}  // namespace rg
