// The light templates the levels place: each loads without a message and, placed in a scene,
// flashes the way its header says within a few seconds.

#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "effects_fixture.hpp"

namespace game::test {
namespace {

struct TemplateCase {
    const char* asset;
    const char* root;                 // the copy's root name
    std::vector<const char*> lights;  // lights that must go on and off (or, for flares, show and hide)
    bool flares;                      // watch LensFlares instead of lights
};

class LightTemplate : public EffectsLevel, public ::testing::WithParamInterface<TemplateCase> {
protected:
    std::size_t problems() const {
        return engine.log().count(rg::LogLevel::warning) + engine.log().count(rg::LogLevel::error);
    }
};

TEST_P(LightTemplate, LoadsCleanlyAndFlashesWithinFourSeconds) {
    const TemplateCase& c = GetParam();
    place(json::array({{{"template", c.asset}}}));
    EXPECT_EQ(problems(), 0u) << "no warning or error while it loads:\n" << log_text();
    std::vector<bool> seen_on(c.lights.size()), seen_off(c.lights.size());
    for (int i = 0; i < frames_for(4.0); ++i) {
        frame();
        for (std::size_t k = 0; k < c.lights.size(); ++k) {
            const std::string path = std::string(c.root) + "/" + c.lights[k];
            rg::GameObject* lamp = find_including_inactive(path);
            ASSERT_NE(lamp, nullptr) << path;
            const bool on = c.flares ? lamp->get<rg::LensFlare>()->enabled() : lamp->get<rg::Light>()->enabled();
            (on ? seen_on : seen_off)[k] = true;
        }
    }
    for (std::size_t k = 0; k < c.lights.size(); ++k) {
        EXPECT_TRUE(seen_on[k]) << c.lights[k];
        EXPECT_TRUE(seen_off[k]) << c.lights[k];
    }
    EXPECT_EQ(problems(), 0u) << log_text();
}

INSTANTIATE_TEST_SUITE_P(Templates, LightTemplate,
                         ::testing::Values(TemplateCase{"Effects/PoliceLightBar", "Police Light Bar", {"Red", "Blue"}, false},
                                           TemplateCase{"Effects/BlinkingStreetLamp", "Blinking Street Lamp", {"Head"}, true},
                                           TemplateCase{"Effects/FlickeringSignLight", "Flickering Sign", {"Glow"}, false},
                                           TemplateCase{"Effects/StrobeBeacon", "Strobe Beacon", {"Lamp"}, true}));

}  // namespace
}  // namespace game::test
