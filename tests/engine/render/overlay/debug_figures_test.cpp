// The debug overlay's figures, as text: no GL needed to check what the panel says.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/render/overlay/hud_drawing.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"

namespace rg::test {
namespace {

TEST(DebugFigures, ShowTheFrameFiguresAndCountOnlyActiveEnemies) {
    Engine engine;
    World& world = engine.world();
    world.create("Walker").set_tag("Enemy");
    world.create("Runner").set_tag("Enemy");
    world.create("Dead").set_tag("Enemy");
    world.find("Dead")->set_active(false);
    world.create("President").set_tag("Player");
    const RenderStats stats{16.66, 42, 123456, 250};
    EXPECT_EQ(debug_figures_text(engine, stats),
              "frame 16.7 ms\ndraw calls 42\ntriangles 123456\nobjects 250\nzombies alive 2");
}

}  // namespace
}  // namespace rg::test
