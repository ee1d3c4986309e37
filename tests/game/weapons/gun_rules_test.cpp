// The weapon's input rules as a table: buttons, clip, reserve and flags before one frame, the
// flags after it. The animator is held still here, so only the frame step changes the flags;
// the rows the flags write and the clips' callbacks have their own tests.

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gun_fixture.hpp"

namespace game::test {
namespace {

// Runs each row of a table as its own test and compares the weapon's complete flag set after one
// judged frame. Button edges need a past, so the input goes in twice: a warm-up pass puts down the
// buttons that are to be held or released, and a second pass just before the judged frame makes
// the presses and releases. Between the two, the flags, clip and reserve are overwritten with the
// row's values, which removes whatever the warm-up frame did to them. Flags are written as names
// in the table, turned into a struct for the weapon and back into text for the comparison.
enum class Btn { none, held, pressed, released };

// The defaults describe a quiet weapon: 10 rounds is neither full nor empty and 90 in reserve is
// not zero, so a row that changes neither sets off no clip or reserve rule. Rows use designated
// initialisers, which must follow the order of these fields.
struct RuleCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int clip = 10;
    int reserve = 90;
    Btn fire1 = Btn::none, fire2 = Btn::none, fire3 = Btn::none, reload = Btn::none;
    bool x = false;
    bool alternate = false;
    bool shotgun = false;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Builds a flag set from names; an empty list gives a set with no flag raised. A name that matches
// no flag fails the running test but does not stop it, so a misspelt entry cannot quietly weaken a
// row.
GunStateFlags flags_of(const std::vector<std::string>& names) {
    GunStateFlags f;
    for (const std::string& name : names) {
        bool found = false;
        GunStateFlags::for_each([&](std::string_view flag, bool GunStateFlags::*member) {
            // Sets the flag and the marker in one statement.
            if (flag == name) f.*member = found = true;
        });
        EXPECT_TRUE(found) << "no flag " << name;
    }
    return f;
}

// Lists the raised flags in the order for_each visits them, so two equal sets give the same text
// however the row ordered its names. With none raised the result is {}.
std::string names_of(const GunStateFlags& f) {
    std::string out;
    GunStateFlags::for_each([&](std::string_view flag, bool GunStateFlags::*member) {
        if (f.*member) out += std::string(out.empty() ? "" : " ") + std::string(flag);
    });
    return "{" + out + "}";
}

// `after` is the full set, not just the changes: a flag in `before` that is missing from `after`
// must be cleared, and one in both must survive. Many rows therefore start with extra flags only
// to show them dropping, as FastMove, EmptyReload and Select do when the automatic trigger leaves
// Fire alone. isZoomed can appear in `after` without being in `before`, because the frame raises
// it when ZoomIdle is set.
const RuleCase ruleCases[] = {
    {.name = "reload with a full clip raises Idle",
     .before = {"Reload", "EmptyReload"},
     .after = {"Idle"},
     .clip = 30,
     .reload = Btn::pressed},
    {.name = "no reserve raises Idle every frame", .before = {"EmptyReload"}, .after = {"Idle"}, .reserve = 0},
    {.name = "reload with rounds left starts a reload",
     .before = {"Idle", "Move", "ZoomIdle", "AltZoomFire"},
     .after = {"Reload"},
     .reload = Btn::pressed},
    {.name = "reload with an empty clip leaves it to the automatic empty reload",
     .before = {},
     .after = {"EmptyReload"},
     .clip = 0,
     .reload = Btn::pressed},
    {.name = "trigger on an empty clip with reserve starts the empty reload",
     .before = {"Idle", "Move", "ZoomMove", "Select"},
     .after = {"EmptyReload"},
     .clip = 0,
     .fire1 = Btn::held},
    {.name = "automatic trigger held raises Fire",
     .before = {"FastMove", "EmptyReload", "Select"},
     .after = {"Fire"},
     .fire1 = Btn::held},
    {.name = "second mode held without a press fires nothing",
     .before = {"SwitchToAlt1"},
     .after = {"SwitchToAlt1"},
     .fire1 = Btn::held},
    {.name = "second mode press raises AltFire",
     .before = {"SwitchToAlt1", "FastMove", "Select"},
     .after = {"SwitchToAlt1", "AltFire"},
     .fire1 = Btn::pressed},
    {.name = "an empty weapon does not fire", .before = {"isEmpty"}, .after = {"isEmpty"}, .fire1 = Btn::held},
    {.name = "trigger with nothing left raises isEmpty",
     .before = {"Fire"},
     .after = {"Idle", "isEmpty"},
     .clip = 0,
     .reserve = 0,
     .fire1 = Btn::held},
    {.name = "pointer release raises Idle", .before = {}, .after = {"Idle"}, .fire1 = Btn::released},
    {.name = "aim pressed at the hip starts aiming",
     .before = {"Idle", "FastMove", "ZoomMove"},
     .after = {"ZoomIdle", "isZoomed"},
     .fire2 = Btn::pressed},
    {.name = "aim pressed while aiming returns to the hip",
     .before = {"ZoomIdle", "ZoomMove", "AltZoomFire"},
     .after = {"Idle"},
     .fire2 = Btn::pressed},
    {.name = "automatic trigger while aiming raises ZoomFire",
     .before = {"ZoomIdle", "Select"},
     .after = {"ZoomIdle", "ZoomFire", "isZoomed"},
     .fire1 = Btn::held,
     .fire2 = Btn::held},
    {.name = "second mode press while aiming raises AltZoomFire",
     .before = {"ZoomIdle", "SwitchToAlt1"},
     .after = {"ZoomIdle", "SwitchToAlt1", "AltZoomFire", "isZoomed"},
     .fire1 = Btn::pressed,
     .fire2 = Btn::held},
    {.name = "AltZoomFire drops once the trigger is let go",
     .before = {"ZoomIdle", "AltZoomFire"},
     .after = {"ZoomIdle", "isZoomed"},
     .fire2 = Btn::held},
    {.name = "aiming with nothing left keeps aiming and raises isEmpty",
     .before = {"ZoomIdle", "Move", "EmptyReload"},
     .after = {"ZoomIdle", "isEmpty", "isZoomed"},
     .clip = 0,
     .reserve = 0,
     .fire1 = Btn::held,
     .fire2 = Btn::held},
    {.name = "aiming on an empty clip with reserve starts the empty reload",
     .before = {"ZoomIdle"},
     .after = {"EmptyReload"},
     .clip = 0,
     .fire1 = Btn::held,
     .fire2 = Btn::held},
    {.name = "reload while aiming with a full clip keeps aiming",
     .before = {"ZoomIdle", "Reload"},
     .after = {"ZoomIdle", "isZoomed"},
     .clip = 30,
     .fire2 = Btn::held,
     .reload = Btn::pressed},
    {.name = "reload and aim pressed together reload and suspend the aim",
     .before = {},
     .after = {"Reload"},
     .fire2 = Btn::pressed,
     .reload = Btn::pressed},
    {.name = "a press on an empty weapon dry-fires",
     .before = {"isEmpty"},
     .after = {"Idle", "isEmpty", "DryFire"},
     .clip = 0,
     .reserve = 0,
     .fire1 = Btn::pressed},
    {.name = "grenade press clears the rest and the pending throw",
     .before = {"Idle", "Select", "GrenadeThrow"},
     .after = {},
     .fire3 = Btn::pressed},
    {.name = "grenade release raises the throw",
     .before = {},
     .after = {"Idle", "GrenadeThrow"},
     .fire3 = Btn::released},
    {.name = "X switches the second fire mode on",
     .before = {"Select"},
     .after = {"Idle", "AltToAndFrom", "SwitchToAlt1"},
     .x = true,
     .alternate = true},
    {.name = "X switches the second fire mode off",
     .before = {"SwitchToAlt1"},
     .after = {"Idle", "AltToAndFrom"},
     .x = true,
     .alternate = true},
    {.name = "X without a second mode does nothing", .before = {}, .after = {}, .x = true},
    {.name = "X on a shotgun switches into its second mode",
     .before = {"Idle", "AlternateFrom"},
     .after = {"AlternateTo", "SwitchToAlt2"},
     .x = true,
     .alternate = true,
     .shotgun = true},
    {.name = "X on a shotgun switches back out",
     .before = {"SwitchToAlt2", "AlternateTo", "Select"},
     .after = {"AlternateFrom"},
     .x = true,
     .alternate = true,
     .shotgun = true},
    {.name = "X on a reloading shotgun does nothing",
     .before = {"Reload"},
     .after = {"Reload"},
     .x = true,
     .alternate = true,
     .shotgun = true},
    {.name = "an empty clip starts the empty reload on its own",
     .before = {"Idle", "ZoomIdle", "Select", "AltZoomFire"},
     .after = {"EmptyReload", "isZoomed"},
     .clip = 0},
};

struct InputRules : GunRig, ::testing::WithParamInterface<RuleCase> {
    // Called once per pass. A released button goes down in the warm-up and up before the judged
    // frame; a pressed one stays up in the warm-up and goes down afterwards. A held one goes down
    // in the warm-up and gets no second call, so the judged frame sees it down without a new
    // press.
    void press(Btn b, void (GunRig::*button)(bool), bool warmup) {
        if (warmup && (b == Btn::held || b == Btn::released)) (this->*button)(true);
        if (!warmup && b == Btn::pressed) (this->*button)(true);
        if (!warmup && b == Btn::released) (this->*button)(false);
    }
    void buttons(const RuleCase& c, bool warmup) {
        press(c.fire1, &GunRig::fire1, warmup);
        press(c.fire2, &GunRig::fire2, warmup);
        press(c.fire3, &GunRig::fire3, warmup);
        press(c.reload, &GunRig::reload, warmup);
        // X is a plain bool because the table only needs its press, which belongs to the judged
        // frame.
        if (!warmup && c.x) key(rg::Key::x, true);
    }
};

// For "pointer release raises Idle", fire1 goes down and a frame runs, the flags are cleared,
// fire1 goes up and the next frame must leave exactly Idle.
TEST_P(InputRules, OneFrameTakesTheFlagsBeforeToTheFlagsAfter) {
    const RuleCase& c = GetParam();
    make_rig();
    // This has to come before the row's values are set, since the set-up fills the clip to 30 and
    // would replace them.
    frame();                       // the first frame's set-up
    animator->set_enabled(false);  // no transitions, no clip callbacks
    gun->HasAlternateFireMode = c.alternate;
    gun->IsShotgun = c.shotgun;
    buttons(c, true);
    frame();

    // Written after the warm-up frame on purpose: a trigger held during that frame may already
    // have raised flags, and these must not leak into the judged frame.
    gun->flags = flags_of(c.before);
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    buttons(c, false);
    frame();
    // Comparing text rather than structs makes a failure show both lists of flag names.
    EXPECT_EQ(names_of(gun->flags), names_of(flags_of(c.after))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, InputRules, ::testing::ValuesIn(ruleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             // Case names must stay distinct after this replacement, because
                             // GoogleTest does not allow two tests of one suite to share a name.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace game::test
