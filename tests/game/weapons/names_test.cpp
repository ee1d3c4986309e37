/*
 * Ties the ids that weapon code sends or starts to handlers registered under type names, and
 * starts one routine by its written name. The table test asks the type registry alone and creates
 * no object; the other runs a real grenade.
 */
#include "engine/reflect/type_registry.hpp"
#include "game/enemies/message_names.hpp"
#include "game/weapons/grenade.hpp"
#include "game/weapons/message_names.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

TEST_F(WeaponsFixture, EachNameTheWeaponsSendOrStartIsHandledByTheTypesItNames) {
    struct Case {
        const char* type;
        rg::NameId id;
    };
    // The deaths the grenades send, as both zombie kinds answer them.
    const Case methods[] = {
        {"ZombieAIv2", msg::Kill.id()}, {"ZombieAIv2", msg::KillGrenade.id()},
        {"ZombieAI", msg::Kill.id()},   {"ZombieAI", msg::KillGrenade.id()},
        {"BulletHit", msg::TurnOnCollider.id()},
    };
    for (const Case& c : methods) {
        const rg::TypeInfo* type = engine.types().find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->method(c.id), nullptr) << c.type;
    }
    // Routines have a lookup of their own, apart from methods, so they need a second table.
    const Case routines[] = {
        {"Grenade", routine::GrenadeDelayedDestory.id()},
        {"Grenade2", routine::GrenadeDelayedDestory.id()},
        {"Grenade2", routine::GrenadeExplode.id()},
    };
    for (const Case& c : routines) {
        const rg::TypeInfo* type = engine.types().find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->routine(c.id), nullptr) << c.type;
    }
}

TEST_F(WeaponsFixture, ARemovalStartedByItsNameFromContentTakesItsSeconds) {
    // The delay of 100 s keeps the grenade's own timer out of the way, so the routine's 0.5 s
    // decides the removal.
    build(R"({"name": "Grenade", "components": [{"type": "Grenade", "delay": 100}]})");
    frame();
    component<Grenade>("Grenade").start_routine_by_key(rg::NameKey::of("DelayedDestory"), rg::MessageArg{0.5f});
    // 0.46 s is just short of the 0.5 s; the next step brings it to 0.52 s, just past.
    step(0.46);
    EXPECT_EQ(live("Grenade"), 1);
    step(0.06);
    EXPECT_EQ(live("Grenade"), 0);
}

}  // namespace
}  // namespace game::test
