#pragma once
// Shared by the overlay's GL tests: a GL 3.3 core context on SDL's offscreen driver (no
// display needed) with a 200 x 100 framebuffer, an engine with the UI types and system at the
// same size, and pixel reads of what the overlay drew over a black frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"
#include "engine/ui/ui.hpp"

namespace rg::test {

struct Rgba {
    std::uint8_t r, g, b, a;
};

/// The drawn frame, bottom row first (as the overlay's pixels: origin bottom-left).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;

    Rgba at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
    bool lit(int x, int y) const {
        const Rgba p = at(x, y);
        return p.r > 8 || p.g > 8 || p.b > 8;
    }
    bool red(int x, int y) const {
        const Rgba p = at(x, y);
        return p.r > 200 && p.g < 40 && p.b < 40;
    }
    /// Lit pixels inside [x0, x1) × [y0, y1).
    int count_lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += lit(x, y) ? 1 : 0;
        return n;
    }
    int count_lit() const { return count_lit(0, 0, width, height); }
};

class OverlayGlTest : public ::testing::Test {
protected:
    static constexpr int width = 200;
    static constexpr int height = 100;

    Engine engine;
    UiSystem& ui;
    std::unique_ptr<OverlayRenderer> overlay;

    OverlayGlTest() : ui(make_ui(engine)) {}

    static UiSystem& make_ui(Engine& e) {
        register_ui_types(e.types());
        UiSystem& system = e.add_system<UiSystem>(e);
        system.set_screen_size(width, height);
        return system;
    }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        // One window and context per process, kept by SDL and reused by later tests: tearing
        // a Mesa context down unloads its driver with allocations still held, which the leak
        // checker would report against these tests.
        if (!SDL_GL_GetCurrentContext()) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_Window* window = SDL_CreateWindow("overlay test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window) GTEST_SKIP() << "no GL window: " << SDL_GetError();
            if (!SDL_GL_CreateContext(window)) GTEST_SKIP() << "no GL 3.3 core context: " << SDL_GetError();
        }
        // Draw into a framebuffer of our own so the size is exactly ours whatever the driver.
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        overlay = std::make_unique<OverlayRenderer>();
    }

    void TearDown() override {
        overlay.reset();  // frees its GL objects while the context is current
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
    }

    /// Clears to black, draws the overlay, returns the draw calls it made.
    int draw(OverlayFrame frame = {}) {
        frame.width = width;
        frame.height = height;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return overlay->draw(engine, frame);
    }

    Pixels read() const {
        Pixels p;
        p.width = width;
        p.height = height;
        p.bytes.resize(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.bytes.data());
        return p;
    }

    GameObject& canvas(const std::string& name = "Canvas", int sorting_order = 0) {
        GameObject& object = engine.world().create(name);
        object.add<Canvas>().sorting_order = sorting_order;
        return object;
    }

    /// A widget anchored bottom-left with its corner at `corner` and `size` pixels.
    GameObject& widget(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size) {
        GameObject& object = engine.world().create(name, &parent);
        object.add<RectTransform>().set({0, 0}, {0, 0}, corner, corner + size);
        return object;
    }

    Image& panel(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size, Color color) {
        Image& image = widget(parent, name, corner, size).add<Panel>();
        image.color = color;
        return image;
    }

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
};

inline constexpr Color red{1, 0, 0, 1};

}  // namespace rg::test
