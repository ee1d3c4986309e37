// The weapon showcase of the menu: each display template is its weapon's model, part for part,
// with nothing of the weapon's play (no controller, sounds, muzzle flash or shell ejector).

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/content_library.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

struct Part {
    std::string path;  ///< below "Model"
    rg::PrimitiveMesh mesh;
    rg::Color colour;
    glm::vec3 position, scale;
    bool operator==(const Part&) const = default;
};

// The mesh parts under `model`, depth first; the muzzle flash is the weapon's effect, not its model.
void collect(const rg::GameObject& object, const std::string& path, std::vector<Part>& parts) {
    if (object.name() == "Muzzle Flash") return;
    if (const auto* mesh = object.get<rg::MeshRenderer>())
        parts.push_back({path, mesh->mesh, mesh->material.colour, object.transform().local_position(),
                         object.transform().local_scale()});
    for (std::size_t i = 0; i < object.child_count(); ++i)
        collect(object.child(i), path + "/" + object.child(i).name(), parts);
}

// Components other than the mesh renderers anywhere in the tree, by object name.
void others(const rg::GameObject& object, std::vector<std::string>& found) {
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        const rg::Component& c = object.component(i);
        if (!dynamic_cast<const rg::MeshRenderer*>(&c))
            found.push_back(object.name());
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) others(object.child(i), found);
}

class WeaponDisplay : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeaponDisplay, IsTheWeaponsModelAndNothingElse) {
    const std::string name = GetParam();
    rg::ContentLibrary& content = scenes().content();
    const rg::TemplateLookup weapon = content.get_template("Weapons/" + name);
    const rg::TemplateLookup display = content.get_template("Weapons/Display/" + name);
    ASSERT_TRUE(weapon.ok()) << weapon.error;
    ASSERT_TRUE(display.ok()) << display.error;
    const rg::GameObject* weapon_model = weapon.root->find_child("Model");
    const rg::GameObject* display_model = display.root->find_child("Model");
    ASSERT_NE(weapon_model, nullptr);
    ASSERT_NE(display_model, nullptr);
    std::vector<Part> want, got;
    collect(*weapon_model, "", want);
    collect(*display_model, "", got);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size()) << "run tools/make_weapon_displays.py after changing a weapon's model";
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_TRUE(got[i] == want[i]) << want[i].path << " differs; run tools/make_weapon_displays.py";
    }
    std::vector<std::string> extra;
    others(*display.root, extra);
    EXPECT_TRUE(extra.empty()) << "a play component on " << extra.front();
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponDisplay,
                         ::testing::Values("Pistol", "SubMachineGun", "AssultRifle", "GPMAchineGun", "BullpupRifle",
                                           "ShotGun", "LightMachineGun", "SniperRifle", "BoltActionSniperRifle"));

}  // namespace
}  // namespace game::test
