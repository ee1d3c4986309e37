/*
 * Looks up HUD objects by name, component or tag and stores what it finds in GameManager's fields,
 * which the later display and hide calls read back. The class holds no state beyond the manager
 * reference, so the lookups have to come first: until a field is filled, the calls that use it
 * skip that piece.
 */
#include "game/core/hud_binding.hpp"

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/device.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/ammo_source.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/object_names.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {

/// Every object of the subtree with `tag`, inactive ones included, in hierarchy order.
void collect_tagged(rg::GameObject& object, std::string_view tag, std::vector<rg::GameObject*>& out) {
    // Destroying an object does not mark its children until the end of the frame, so stopping here
    // keeps the whole doomed subtree out of the list.
    if (object.destroy_pending()) return;
    if (object.compare_tag(tag)) out.push_back(&object);
    // The descent goes on below a tagged object too, so nested tagged objects are listed, parent
    // before child.
    for (std::size_t i = 0; i < object.child_count(); ++i) collect_tagged(object.child(i), tag, out);
}

}  // namespace

void HudBinding::FindAtCreation() {
    rg::World& world = manager_.engine().world();
    // Without a touch layer GunUIElements keeps its value, while scoreUI is assigned whatever the
    // search returns.
    if (auto* touch = rg::TouchControls::find(world)) manager_.GunUIElements = &touch->game_object();
    manager_.scoreUI = world.find(object_names::ScoreText);
}

void HudBinding::FindAtLevelStart() {
    manager_.GUI = manager_.engine().world().find(object_names::GUI);
    if (rg::GameObject* gui = manager_.GUI.get()) {
        manager_.GUIManager = ContractRef<LevelHud>::on(*gui);
        // Written to the engine's shared GameManager rather than to manager_, because the
        // indicator is class-wide. Without "#GUI" neither this field nor GUIManager is touched.
        manager_.engine().shared<GameManager>().offscreenIndicatorManager = gui->get<rg::OffscreenIndicator>();
    }
}

void HudBinding::ShowAmmo() {
    // With 12 rounds in the clip and 90 in total the text reads "12/90".
    if (AmmoSource* gun = manager_.activeGun.get(); gun && manager_.ammoStatusText)
        manager_.ammoStatusText->text =
            std::to_string(gun->GetRoundsInClip()) + "/" + std::to_string(gun->GetTotalRounds());
}

void HudBinding::ShowNextGunSprite() {
    rg::Image* image = manager_.NextGunSprite.get();
    if (!image) return;
    WeaponCarousel* weapons = manager_.carousel();
    // Without a carousel the sprite becomes empty, which also switches the image off below, so no
    // outdated icon stays on screen.
    image->sprite = weapons ? weapons->GetNextGunSprite() : rg::SpriteRef{};
    image->set_enabled(image->sprite.set());
}

void HudBinding::HideForRestart() {
    if (manager_.scoreUI) manager_.scoreUI->set_active(false);
    if (manager_.GunUIElements) manager_.GunUIElements->set_active(false);
}

void HudBinding::SetMobileOnlyObjects() {
    rg::Engine& engine = manager_.engine();
    const bool on_device = !engine.shared<rg::Device>().in_editor;
    std::vector<rg::GameObject*> tagged;
    rg::World& world = engine.world();
    // Starts from every root, since a search for active objects would miss those switched off. The
    // list is complete before the first set_active, so whatever that call sets off cannot disturb
    // the walk.
    for (std::size_t i = 0; i < world.root_count(); ++i) collect_tagged(world.root(i), tags::MobileOnly, tagged);
    for (rg::GameObject* object : tagged) object->set_active(on_device);
}

}  // namespace game
