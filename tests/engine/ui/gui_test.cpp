/*
 * Checks that the immediate-mode draw list is rebuilt for every frame. A test behaviour issues a
 * box and a label from on_gui, and the test reads the recorded commands back after each frame in
 * the order they were issued.
 */
#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

/// Draws a health read-out while `visible`, as a debug overlay would.
class HealthReadout : public Behaviour {
public:
    bool visible = true;
    int frames = 0;
    void on_gui() override {
        // Counted before the visibility check, so it follows on_gui calls and not draws. The first
        // frame makes it 1 and the label reads 100 - 1 = 99; a stale list would still show that in
        // the second.
        ++frames;
        if (!visible) return;
        Gui& gui = engine().system<UiSystem>()->gui();
        GuiStyle style;
        style.background = Color{0, 0, 0, 0.5f};
        gui.box({0, gui.screen_height() - 40, gui.screen_width(), 40}, style);
        gui.label({10, gui.screen_height() - 30, 200, 20}, "Health " + std::to_string(100 - frames), style);
    }
};

struct GuiTest : UiFixture {};

TEST_F(GuiTest, DrawListHoldsExactlyThisFramesCalls) {
    ui.set_screen_size(800, 600);
    HealthReadout& readout = engine.world().create("Debug").add<HealthReadout>();
    frame();
    const auto& commands = ui.gui().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, GuiCommand::Kind::box);
    expect_rect(commands[0].rect, {0, 560, 800, 40});
    EXPECT_EQ(commands[0].style.background, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(commands[1].kind, GuiCommand::Kind::label);
    EXPECT_EQ(commands[1].text, "Health 99");
    frame();
    ASSERT_EQ(ui.gui().commands().size(), 2u) << "last frame's calls are gone";
    EXPECT_EQ(ui.gui().commands()[1].text, "Health 98");
    readout.visible = false;
    frame();
    EXPECT_TRUE(ui.gui().commands().empty());
}

}  // namespace
}  // namespace rg::test
