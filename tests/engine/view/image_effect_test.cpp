/*
 * Checks the camera's list of named image effects. Adding, reordering and removing change what
 * effects() returns, while active_effects() is a filtered view of the same list that also depends
 * on the engine's shared Device. Parameters live on the effect itself, are set through the camera
 * by effect name, and are read back with a fallback for names that were not set.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "view_fixture.hpp"

namespace rg::test {
namespace {

// There are two overloads because effects() yields the effects themselves and active_effects()
// yields pointers to them. Both keep the order of the list, which is what the order checks
// compare.
std::vector<std::string> names_of(const std::vector<ImageEffect>& effects) {
    std::vector<std::string> out;
    for (const auto& e : effects) out.push_back(e.name);
    return out;
}

std::vector<std::string> names_of(const std::vector<const ImageEffect*>& effects) {
    std::vector<std::string> out;
    for (const auto* e : effects) out.push_back(e->name);
    return out;
}

using Names = std::vector<std::string>;

TEST_F(ViewTest, ImageEffectsRunInPassOrderAndKeepAddingOrderWithinOneOrder) {
    camera->add_effect("Bloom", 10);
    camera->add_effect("ColourGrade", 0);
    camera->add_effect("Vignette", 10);
    camera->add_effect("Blur", -5);
    // Lower orders run first, so the orders 10, 0, 10, -5 come out as -5, 0, 10, 10. Bloom and
    // Vignette tie on 10 and stay in the order they were added, which an unstable sort would not
    // promise.
    EXPECT_EQ(names_of(camera->effects()), (Names{"Blur", "ColourGrade", "Bloom", "Vignette"}));

    // Changing the order moves the effect at once: Blur goes from first at -5 to last at 20, with
    // no frame run in between.
    EXPECT_TRUE(camera->set_effect_order("Blur", 20));
    EXPECT_EQ(names_of(camera->effects()), (Names{"ColourGrade", "Bloom", "Vignette", "Blur"}));
    EXPECT_FALSE(camera->set_effect_order("Missing", 1));
}

TEST_F(ViewTest, AddingAnEffectTwiceKeepsTheFirstWithItsParameters) {
    camera->add_effect("Vignette", 3).floats["strength"] = 0.4f;
    // The second order, 99, is ignored because the name is already taken. The call hands back the
    // existing effect, still with order 3 and its strength.
    ImageEffect& again = camera->add_effect("Vignette", 99);
    EXPECT_EQ(camera->effects().size(), 1u);
    EXPECT_EQ(again.order, 3);
    EXPECT_FLOAT_EQ(again.float_or("strength", 0.0f), 0.4f);
}

TEST_F(ViewTest, EffectParametersAreSetByNameAndUnknownEffectsWarnOnce) {
    camera->add_effect("Damage");
    EXPECT_TRUE(camera->set_float("Damage", "strength", 0.75f));
    EXPECT_TRUE(camera->set_colour("Damage", "tint", Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(camera->set_texture("Damage", "mask", "Textures/BloodMask"));
    EXPECT_TRUE(camera->set_float("Damage", "strength", 0.25f)) << "setting again overwrites";

    const ImageEffect* damage = camera->find_effect("Damage");
    ASSERT_NE(damage, nullptr);
    EXPECT_FLOAT_EQ(damage->float_or("strength", -1.0f), 0.25f);
    EXPECT_EQ(damage->colour_or("tint", Color::white()), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(damage->texture_or("mask", ""), "Textures/BloodMask");
    // The fallback is returned as given for a name without a value, so -1 here tells "not set"
    // apart from a real strength.
    EXPECT_FLOAT_EQ(damage->float_or("never_set", -1.0f), -1.0f);

    EXPECT_FALSE(camera->set_float("Bloom", "threshold", 1.0f));
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
    EXPECT_TRUE(engine.log().contains("Camera on 'Main Camera' has no image effect 'Bloom'"));
    EXPECT_EQ(camera->find_effect("Bloom"), nullptr) << "a failed set must not create the effect";
}

TEST_F(ViewTest, RemovingAnEffectTakesOnlyThatOne) {
    camera->add_effect("A", 0);
    camera->add_effect("B", 1);
    camera->add_effect("C", 2);
    EXPECT_TRUE(camera->remove_effect("B"));
    EXPECT_FALSE(camera->remove_effect("B"));
    EXPECT_EQ(names_of(camera->effects()), (Names{"A", "C"}));
    EXPECT_EQ(camera->find_effect("B"), nullptr);
}

TEST_F(ViewTest, ADeviceWithoutImageEffectsSwitchesThemOffButKeepsThemListed) {
    camera->add_effect("Grade", 0);
    // This effect is off by its own flag, so it must be missing from active_effects() both before
    // and after the device switch is toggled.
    camera->add_effect("Blur", 1).enabled = false;
    camera->add_effect("Vignette", 2);
    EXPECT_EQ(names_of(camera->active_effects()), (Names{"Grade", "Vignette"}));

    engine.shared<Device>().supports_image_effects = false;
    EXPECT_TRUE(camera->active_effects().empty());
    EXPECT_EQ(camera->effects().size(), 3u);
    EXPECT_FALSE(camera->effect_active(*camera->find_effect("Grade")));
    EXPECT_TRUE(camera->set_float("Grade", "contrast", 1.2f)) << "parameters can still be set";

    // Nothing is called on the camera between the two settings, so device support has to be looked
    // up at each query. The contrast set while effects were off must still be there.
    engine.shared<Device>().supports_image_effects = true;
    EXPECT_EQ(names_of(camera->active_effects()), (Names{"Grade", "Vignette"}));
    EXPECT_FLOAT_EQ(camera->find_effect("Grade")->float_or("contrast", 0.0f), 1.2f);
}

}  // namespace
}  // namespace rg::test
