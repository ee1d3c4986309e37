// The weapon carousel in a level loaded from a scene file: its operations as a table of cases,
// the selection kept in "lastGunIndex" across levels, the bullet pools rebuilt from every
// selected weapon's template, the HUD pieces, and the unlock banner hiding the crosshair.

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/contract_ref.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/crosshair_visibility.hpp"
#include "game/weapons/gun_controller.hpp"
#include "game/weapons/gun_unlocked.hpp"
#include "game/weapons/weapon_selection.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

// The position in this list is the weapon's child index, and the name serves both as its object
// name and in its icon path. A level can ask for nine weapons at most.
const char* const kGuns[] = {"Pistol",  "SubMachineGun",   "AssultRifle", "GPMAchineGun",         "BullpupRifle",
                             "ShotGun", "LightMachineGun", "SniperRifle", "BoltActionSniperRifle"};

/// Even weapons fire the bullet template, odd ones (for telling pools apart) the glass impact.
const char* bullet_of(int i) { return i % 2 == 0 ? "Prefabs/Bullet" : "Effects/GlassImpact"; }
// Clones carry the last part of the template's path, so this must change together with bullet_of.
const char* clone_name_of(int i) { return i % 2 == 0 ? "Bullet" : "GlassImpact"; }

// Builds the JSON for the first `count` weapons, each with 10 rounds loaded and 50 in reserve. The
// weapons are all active in the scene, which shows when nothing gets selected.
std::string weapons(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        out += R"({"name": ")" + std::string(kGuns[i]) + R"(", "components": [{"type": "Gun_Controller",
                   "AmmoQuantity": 10, "AmmoReserve": 50, "bulletPrefab": {"template": ")" +
               bullet_of(i) + R"("}}]})";
    }
    return out;
}

// Builds the scene around the weapons. Without `hud` the tagged ammo label and icon are left out,
// which makes the carousel's start stop early.
std::string level(int count, bool hud = true) {
    std::string objects =
        R"({"name": "#GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "level": 1,
             "bloodGorePrefabHigh": {"template": "Effects/BloodFX"}, "bloodGorePrefabAterial": {"template": "Effects/BloodFXArterial"},
             "dirtParticleEffectPrefab": {"template": "Effects/DirtImpact"},
             "bulletProofGlassParticleEffectPrefab": {"template": "Effects/GlassImpact"},
             "gunUnlocked": {"object": "Canvas/Unlocked"}}]},
           {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
           {"name": "Canvas", "children": [
             {"name": "Unlocked", "active": false, "components": [
               {"type": "AudioSource", "clip": "sounds/checkpoint_chime", "play_on_awake": false},
               {"type": "Animator"},
               {"type": "GunUnlocked", "audioSource": {"object": "Canvas/Unlocked"}, "anim": {"object": "Canvas/Unlocked"}}]})";
    if (hud)
        objects += R"(, {"name": "AmmoCount", "tag": "Weapon Ammo", "components": [{"type": "Text"}]},
                        {"name": "Icon", "tag": "weaponicon", "components": [{"type": "Image"}]})";
    objects += R"(]},
           {"name": "Player", "tag": "Player", "children": [
             {"name": "Weapons", "children": [)" +
               weapons(count) + R"(], "components": [{"type": "WeaponSelection"}]}]})";
    return R"({"scene": "Mission 1", "objects": [)" + objects + "]}";
}

// Writes a level, loads it and reaches its objects by path. The accessors look objects up at each
// call, so they stay usable after a test loads the level again.
class Carousel : public GameFixture {
public:
    Carousel()
        : GameFixture({.frame_seconds = 0.02,
                       .content = ContentSource::scratch,
                       .build_list = {"scenes/menu", "scenes/level1", "scenes/game_win"}}) {}

    // Can be called twice in one test: the scene is loaded afresh while the stored preferences
    // remain, which is how the tests move to a next level.
    void load_level(int count = 9, bool hud = true) {
        write_content("scenes/level1.json", level(count, hud));
        // Index 1 in the build list is scenes/level1, the file just written.
        load_scene(1);
        ASSERT_EQ(scenes().active_name(), "Mission 1") << log_text();
        // Each weapon gets its own icon after loading, so comparing sprites tells the weapons
        // apart.
        for (int i = 0; i < count; ++i) gun(i).gunIcon = rg::SpriteRef::named(std::string("ui/guns/") + kGuns[i]);
    }
    WeaponSelection& carousel() { return *find_including_inactive("Player/Weapons")->get<WeaponSelection>(); }
    Gun_Controller& gun(int i) {
        return *find_including_inactive(std::string("Player/Weapons/") + kGuns[i])->get<Gun_Controller>();
    }
    /// Indices of the active weapons.
    std::vector<int> shown() {
        std::vector<int> out;
        for (std::size_t i = 0; i < carousel().game_object().child_count(); ++i)
            if (carousel().game_object().child(i).active_self()) out.push_back(static_cast<int>(i));
        return out;
    }
    GameManager& manager() { return *GameManager::GetStaticGameManager(engine); }
    // The first clone's name tells which template the pool was built from. An empty string means
    // there is no pool or its first clone is gone.
    std::string pool_clone() {
        auto& pool = manager().objectPool_Bullets;
        return pool.empty() || !pool.front() ? "" : pool.front()->name();
    }
    // The fallback of -100 keeps "nothing stored" apart from -1, which is stored when no weapon is
    // selected.
    int stored() { return engine.prefs().get_int(pref_keys::lastGunIndex, -100); }
};

// Covers a first start with nothing stored: no weapon is locked, none is shown, and the -1 is
// written to the preferences. It then checks that the level manager and both look-ups by interface
// reach the same carousel.
TEST_F(Carousel, TheLevelStartMakesEveryWeaponAvailableAndShowsTheEditorsSelection) {
    load_level();
    EXPECT_EQ(carousel().gunCount, 9);
    EXPECT_EQ(carousel().lockedIndex, 0);
    EXPECT_EQ(carousel().selectedWeapon, -1);
    EXPECT_TRUE(shown().empty()) << "-1 shows none";
    EXPECT_EQ(stored(), -1);
    EXPECT_EQ(manager().carousel(), static_cast<WeaponCarousel*>(&carousel())) << "the level manager found it";
    EXPECT_EQ(ContractRef<WeaponCarousel>::in_children(*find_including_inactive("Player")).get(),
              static_cast<WeaponCarousel*>(&carousel()));
    // The wave director's look-up at a new wave, which forwards the reload request.
    WeaponCarousel* found = find_including_inactive("Player")->get_in_children<WeaponCarousel>(true);
    EXPECT_EQ(found, static_cast<WeaponCarousel*>(&carousel()));
    carousel().SelectGun(2);
    frame();
    // Below the 10 rounds the weapon starts with, so a reload would show.
    gun(2).clip = 4;
    found->ReloadGun();
    // Selecting walks the children and leaves `gun` at the last one visited, so the request goes
    // to weapon 8 although weapon 2 is shown.
    EXPECT_EQ(carousel().gun.get(), &gun(8)) << "the last child's controller, after a selection's pass";
    EXPECT_EQ(gun(2).clip, 4) << "a new wave's reload request changes nothing";
}

enum class Op { Next, Previous, Best, Select, UnlockNext, UnlockUntil, UnlockTo };

// `arg` is the index or count for Select, UnlockUntil and UnlockTo; the other operations ignore
// it.
struct Step {
    Op op;
    int arg = 0;
};

// The locked value counts weapons from the end of the list, so children minus locked are
// available: 9 with 3 locked leaves indices 0 to 5.
struct CarouselCase {
    const char* name;
    int children;
    int lockedBefore;
    int selectedBefore;
    // Must not be empty, since the test looks at the last step.
    std::vector<Step> steps;
    int selectedAfter;
    int lockedAfter;
};

// Makes a failing case print its name; otherwise GoogleTest would dump the struct's bytes.
void PrintTo(const CarouselCase& c, std::ostream* os) { *os << c.name; }

// Next and Previous wrap within the available weapons: with six, 4 goes to 5 and then 0. From -1,
// Previous reaches -2, which wraps to 7 of 9. Best is the last available index. UnlockUntil 4
// leaves 9 - 1 - 4 = 4 locked, UnlockNext stops at one locked, and UnlockTo writes its argument as
// the locked count unless it exceeds the number of weapons.
const CarouselCase carouselCases[] = {
    {"next from the last wraps to the first", 9, 0, 8, {{Op::Next}}, 0, 0},
    {"previous from the first wraps to the last", 9, 0, 0, {{Op::Previous}}, 8, 0},
    {"next from none selects the first", 9, 0, -1, {{Op::Next}}, 0, 0},
    {"previous from none selects the last but one", 9, 0, -1, {{Op::Previous}}, 7, 0},
    {"next with three locked cycles through six", 9, 3, 4, {{Op::Next}, {Op::Next}}, 0, 3},
    {"previous with three locked wraps to the sixth", 9, 3, 0, {{Op::Previous}}, 5, 3},
    {"best with three locked is the sixth", 9, 3, 0, {{Op::Best}}, 5, 3},
    {"unlocking until 4 then best selects 4", 9, 8, 0, {{Op::UnlockUntil, 4}, {Op::Best}}, 4, 4},
    {"unlock next drops the count by one", 9, 3, 0, {{Op::UnlockNext}}, 0, 2},
    {"unlock next with one locked changes nothing", 9, 1, 0, {{Op::UnlockNext}}, 0, 1},
    {"unlock next with none locked changes nothing", 9, 0, 0, {{Op::UnlockNext}}, 0, 0},
    {"unlock to a count there are weapons for", 9, 0, 0, {{Op::UnlockTo, 5}}, 0, 5},
    {"unlock to more than there are changes nothing", 9, 2, 0, {{Op::UnlockTo, 10}}, 0, 2},
    {"select a weapon by index", 9, 0, 0, {{Op::Select, 6}}, 6, 0},
    {"a single weapon stays selected", 1, 0, 0, {{Op::Next}, {Op::Previous}}, 0, 0},
};

struct CarouselOps : Carousel, ::testing::WithParamInterface<CarouselCase> {};

TEST_P(CarouselOps, TakeTheSelectionAndLocksBeforeToAfter) {
    const CarouselCase& c = GetParam();
    load_level(c.children);
    // Both fields are written directly, which neither shows a weapon nor stores an index, so the
    // active children may disagree with `selectedBefore` until a step selects.
    carousel().lockedIndex = c.lockedBefore;
    carousel().selectedWeapon = c.selectedBefore;
    for (const Step& s : c.steps) {
        switch (s.op) {
            case Op::Next: carousel().NextGun(); break;
            case Op::Previous: carousel().PreviousGun(); break;
            case Op::Best: carousel().SelectBestGun(); break;
            case Op::Select: carousel().SelectGun(s.arg); break;
            case Op::UnlockNext: carousel().UnlockNextGun(); break;
            case Op::UnlockUntil: carousel().UnlockGunsUntilGun(s.arg); break;
            case Op::UnlockTo: carousel().UnlockToGun(s.arg); break;
        }
    }
    EXPECT_EQ(carousel().selectedWeapon, c.selectedAfter);
    EXPECT_EQ(carousel().lockedIndex, c.lockedAfter);
    // Unlocking by itself shows and stores nothing, so those results are checked only when the
    // last step was a selecting one.
    const bool selects = c.steps.back().op == Op::Next || c.steps.back().op == Op::Previous ||
                         c.steps.back().op == Op::Best || c.steps.back().op == Op::Select;
    if (selects) {
        EXPECT_EQ(shown(), std::vector<int>{c.selectedAfter});
        EXPECT_EQ(stored(), c.selectedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CarouselOps, ::testing::ValuesIn(carouselCases),
                         [](const ::testing::TestParamInfo<CarouselCase>& info) {
                             // Test names allow only letters, digits and underscores, so the
                             // spaces are replaced. The cast matters because isalnum is undefined
                             // for negative char values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// In C++ -1 % 9 is -1 and -10 % 9 is also -1; adding 9 brings both to 8. That is what lets
// Previous step below zero.
TEST_F(Carousel, ModUsesTheSignOfItsLeftOperandAndLandsInRange) {
    EXPECT_EQ(WeaponSelection::mod(-1, 9), 8);
    EXPECT_EQ(WeaponSelection::mod(-10, 9), 8);
    EXPECT_EQ(WeaponSelection::mod(9, 9), 0);
    EXPECT_EQ(WeaponSelection::mod(4, 6), 4);
}

TEST_F(Carousel, EverySelectionRebuildsThePoolsFromTheSelectedWeapon) {
    load_level();
    EXPECT_EQ(pool_clone(), "") << "no weapon selected yet: no bullet pool";
    // Odd and even indices alternate, so each selection needs a different clone name and a pool
    // left over from the one before would fail.
    for (int i : {3, 4, 7, 0}) {
        carousel().SelectGun(i);
        EXPECT_EQ(pool_clone(), clone_name_of(i)) << kGuns[i];
    }
    // Selecting the same weapon again rebuilds too: the old clones go.
    rg::Ref<rg::GameObject> before = manager().objectPool_Bullets.front();
    carousel().SelectGun(0);
    // Gives the removal of the old clones a frame to take effect before the reference is tested.
    frame();
    EXPECT_FALSE(before);
    EXPECT_EQ(pool_clone(), "Bullet");
}

TEST_F(Carousel, ASelectionOutsideTheChildrenShowsNoneAndKeepsThePool) {
    load_level();
    // A valid selection first, so there is a pool that could be lost.
    carousel().SelectGun(2);
    rg::Ref<rg::GameObject> pool = manager().objectPool_Bullets.front();
    // The children end at 8, so 12 matches none: every weapon is hidden, yet the index is stored
    // as given.
    carousel().SelectGun(12);
    frame();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(stored(), 12) << "stored unchanged";
    EXPECT_TRUE(pool) << "no rebuild";
}

TEST_F(Carousel, TheSelectedWeaponGetsTheHudAndTheOthersAreDeactivated) {
    load_level();
    // Two flags are set on a weapon that is about to be hidden, to show that deactivation clears
    // Reload and leaves isEmpty.
    gun(1).flags.Reload = true;
    gun(1).flags.isEmpty = true;
    carousel().SelectGun(4);
    EXPECT_EQ(gun(4).weaponAmmoText.get(), find_including_inactive("Canvas/AmmoCount")->get<rg::Text>());
    EXPECT_EQ(find_including_inactive("Canvas/Icon")->get<rg::Image>()->sprite, gun(4).gunIcon);
    EXPECT_EQ(carousel().GetGunSprite(), gun(4).gunIcon);
    EXPECT_EQ(carousel().CurrentGunSprite(), gun(4).gunIcon);
    EXPECT_EQ(carousel().GunName(), "Next Gun");
    EXPECT_FALSE(gun(1).flags.Reload) << "Deactivation cleared the flags";
    EXPECT_TRUE(gun(1).flags.isEmpty);
    frame();
    // The label is written during the frame; 10 is the loaded quantity from the scene.
    EXPECT_EQ(find_including_inactive("Canvas/AmmoCount")->get<rg::Text>()->text, "10");
}

// With several weapons a selection sets the name to "Next Gun"; a lone weapon has no next one, so
// the name is left alone.
TEST_F(Carousel, WithOneWeaponTheBannerNameKeepsItsEarlierValue) {
    load_level(1);
    carousel().gunName = "Rifle";
    carousel().SelectGun(0);
    EXPECT_EQ(carousel().GunName(), "Rifle");
}

TEST_F(Carousel, TheNextIconIsTheFollowingChildsLockedOrNot) {
    load_level();
    // Only weapon 0 is available now, yet the icon asked for next is still child 1's: the look-up
    // is selected index plus one and ignores the locks.
    carousel().lockedIndex = 8;
    carousel().SelectGun(0);
    EXPECT_EQ(carousel().GetNextGunSprite(), gun(1).gunIcon);
    carousel().SelectGun(8);
    EXPECT_FALSE(carousel().GetNextGunSprite().set()) << "no child after the last";
    // The same sum covers no selection: -1 + 1 is child 0.
    carousel().selectedWeapon = -1;
    EXPECT_EQ(carousel().GetNextGunSprite(), gun(0).gunIcon);
}

TEST_F(Carousel, TheSelectionIsRestoredAtTheNextLevelAndEverySwitchRewritesIt) {
    load_level();
    carousel().SelectGun(3);
    EXPECT_EQ(stored(), 3);
    // The carousel is a new object after this load, so the 3 can only come from the preferences.
    load_level();
    EXPECT_EQ(carousel().selectedWeapon, 3);
    EXPECT_EQ(shown(), std::vector<int>{3});
    EXPECT_EQ(pool_clone(), clone_name_of(3));
    carousel().NextGun();
    EXPECT_EQ(stored(), 4);
    load_level();
    EXPECT_EQ(shown(), std::vector<int>{4});
}

// The start stops at the first missing label, before it unlocks, selects or stores anything, so
// the fields keep their initial values. Later switching still has to work without the HUD.
TEST_F(Carousel, AMissingHudPieceStopsTheStartWithOneWarningAndTheFirstSwitchSelects) {
    load_level(9, false);
    EXPECT_EQ(engine.log().count(
                  "WeaponSelection on 'Weapons': no text label tagged \"Weapon Ammo\"; no weapon is selected until the "
                  "first switch"),
              1u)
        << log_text();
    // A completed start would have set this to 0. With 8 of 9 locked just one weapon is available,
    // which is why the switch below lands on 0.
    EXPECT_EQ(carousel().lockedIndex, 8);
    EXPECT_EQ(shown().size(), 9u) << "nothing selected: the weapons stay as the scene has them";
    EXPECT_EQ(stored(), -100) << "nothing stored";
    carousel().NextGun();
    EXPECT_EQ(shown(), std::vector<int>{0});
}

TEST_F(Carousel, SwitchingWithNoWeaponAvailableWarnsAndChangesNothing) {
    load_level(3);
    carousel().SelectGun(1);
    // All three are locked, leaving zero weapons to wrap around, so the switch has to be refused
    // before the remainder is taken.
    carousel().lockedIndex = 3;
    carousel().NextGun();
    EXPECT_EQ(carousel().selectedWeapon, 1);
    EXPECT_EQ(
        engine.log().count("WeaponSelection on 'Weapons': no weapon is available to switch to (3 weapons, 3 locked)"),
        1u);
}

TEST_F(Carousel, TheLevelManagersAwardSelectsTheBestUnlockedWeapon) {
    load_level();
    carousel().lockedIndex = 8;
    // Unlocking up to index 4 lowers the locked count from 8 to 4 and selects weapon 4, the best
    // available. Five weapons remain in the cycle, so next wraps from 4 to 0 and previous goes
    // back to 4.
    manager().AwardNextGunAndPrevious(4, false);
    EXPECT_EQ(carousel().lockedIndex, 4);
    EXPECT_EQ(shown(), std::vector<int>{4});
    manager().NextWeapon();
    EXPECT_EQ(shown(), std::vector<int>{0});
    manager().PreviousWeapon();
    EXPECT_EQ(shown(), std::vector<int>{4});
}

TEST_F(Carousel, TheUnlockBannerHidesTheCrosshairUntilItsAnimationEnds) {
    load_level();
    rg::GameObject& banner = *find_including_inactive("Canvas/Unlocked");
    auto& unlocked = *banner.get<GunUnlocked>();
    // Disabled first, so that finding it enabled after the award shows that the award did it.
    banner.get<rg::Animator>()->set_enabled(false);
    manager().AwardNextGun();
    EXPECT_TRUE(banner.active_self());
    EXPECT_TRUE(banner.get<rg::Animator>()->enabled());
    EXPECT_TRUE(engine.shared<CrosshairVisibility>().hideMe);
    // Play and End are called directly, so the test does not wait on an animation. Play starts the
    // sound; End undoes the rest by hiding the banner, disabling its animator and giving the
    // crosshair back.
    unlocked.Play();
    frame();
    EXPECT_TRUE(banner.get<rg::AudioSource>()->is_playing());
    unlocked.End();
    EXPECT_FALSE(banner.active_self());
    EXPECT_FALSE(banner.get<rg::Animator>()->enabled());
    EXPECT_FALSE(engine.shared<CrosshairVisibility>().hideMe);
}

}  // namespace
}  // namespace game::test
