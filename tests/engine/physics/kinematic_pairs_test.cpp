// Which pairs make contacts: two kinematic bodies pass each other without a word, everything
// else still touches (a kinematic zombie touching a static aircraft starts its attack), triggers
// hear everything, and the layer table keeps "Enemy" apart from "Enemy".

#include "physics_fixture.hpp"

namespace rg::test {
namespace {

// Only dynamic, kinematic and carried_trigger get a RigidBody. A fixed or trigger box is a bare
// collider, and a controller has a CharacterController in place of a box.
enum class Kind { dynamic, kinematic, fixed, trigger, carried_trigger, controller };

struct PairCase {
    const char* name;
    Kind mover;   // travels along +x through the other
    Kind other;   // stands at x = 0
    // Holds just the verb. The test appends " Other" for the mover's ear and " Mover" for the
    // other's, so "enter" is compared as "enter Other" and "enter Mover".
    const char* mover_hears;  // the event both sides expect, or "" for none
};

class PairContacts : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    /// A 1 m box of `kind` at `x`; bodies float (no gravity).
    GameObject& make(const std::string& name, Kind kind, float x) {
        GameObject& o = world.create(name);
        // Both objects of a pair share y = 1 and z = 0, so the mover meets the other head on.
        o.transform().set_position({x, 1, 0});
        if (kind == Kind::controller) {
            o.add<CharacterController>().set_radius(0.5f);
            return o;
        }
        o.add<BoxCollider>().set_trigger(kind == Kind::trigger || kind == Kind::carried_trigger);
        // A fixed or trigger box skips this block and stays a collider without a body, which is
        // what makes it static.
        if (kind == Kind::dynamic || kind == Kind::kinematic || kind == Kind::carried_trigger) {
            auto& rb = o.add<RigidBody>();
            rb.set_use_gravity(false);
            rb.set_kinematic(kind != Kind::dynamic);
        }
        return o;
    }
};

TEST_P(PairContacts, TwoKinematicBodiesAloneHearNothingOfEachOther) {
    const PairCase& c = GetParam();
    GameObject& other = make("Other", c.other, 0.0f);
    GameObject& mover = make("Mover", c.mover, -3.0f);
    // The ears go on before the first step, while the objects are still 3 m apart, so no event can
    // be missed.
    auto& other_ear = other.add<PhysicsEar>();
    auto& mover_ear = mover.add<PhysicsEar>();
    step(1);
    // 2 m/s through the other and out beyond it.
    for (int i = 0; i < 150; ++i) {
        // A dynamic mover has to be driven by velocity so that the solver can stop it at a
        // contact. The velocity is set again each frame because a contact may have taken it away.
        if (auto* rb = mover.get<RigidBody>(); rb && !rb->is_kinematic()) {
            rb->set_velocity({2, 0, 0});
        } else {
            // 0.04 m per 0.02 s step is 2 m/s. The last pass (i = 149) puts the mover at -3 + 0.04
            // * 150 = 3, as far beyond the other as it started before it.
            mover.transform().set_position({-3.0f + 0.04f * static_cast<float>(i + 1), 1, 0});
        }
        step(1);
    }
    const std::string heard = c.mover_hears;
    if (heard.empty()) {
        // gtest evaluates the streamed message only when the check fails, so front() is never
        // called on an empty list here. The whole list must be empty, so a stray exit fails the
        // case too.
        EXPECT_TRUE(mover_ear.events.empty()) << c.name << ": " << mover_ear.events.front();
        EXPECT_TRUE(other_ear.events.empty()) << c.name << ": " << other_ear.events.front();
        return;
    }
    // front() on an empty vector is undefined, hence ASSERT, which leaves the test before the next
    // line. Only the first event is compared, since an exit may follow once the mover has passed.
    ASSERT_FALSE(mover_ear.events.empty()) << c.name;
    EXPECT_EQ(mover_ear.events.front(), heard + " Other") << c.name;
    ASSERT_FALSE(other_ear.events.empty()) << c.name;
    EXPECT_EQ(other_ear.events.front(), heard + " Mover") << c.name;
}

// The carried trigger row is the counterpart of the first one: both bodies are kinematic again,
// yet the trigger is heard. The lambda turns each case name into the test's suffix, so names must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, PairContacts,
    ::testing::Values(PairCase{"kinematic_through_kinematic", Kind::kinematic, Kind::kinematic, ""},
                      PairCase{"kinematic_through_static", Kind::kinematic, Kind::fixed, "enter"},
                      PairCase{"kinematic_through_a_character_controller", Kind::kinematic, Kind::controller, "enter"},
                      PairCase{"kinematic_through_trigger", Kind::kinematic, Kind::trigger, "trigger_enter"},
                      PairCase{"trigger_on_a_kinematic_body_through_kinematic", Kind::carried_trigger, Kind::kinematic,
                               "trigger_enter"},
                      PairCase{"dynamic_into_kinematic", Kind::dynamic, Kind::kinematic, "enter"},
                      PairCase{"dynamic_into_static", Kind::dynamic, Kind::fixed, "enter"}),
    [](const auto& p) { return std::string(p.param.name); });

// Two zombie-like bodies (kinematic, colliders on child objects) standing inside each other
// for a while: not one event, however long they stand.
TEST_F(PhysicsTest, KinematicCompoundsStandingInsideEachOtherStaySilent) {
    std::vector<PhysicsEar*> ears;
    for (int i = 0; i < 2; ++i) {
        GameObject& body = world.create("Zombie " + std::to_string(i));
        // The body is placed before its children are, so moving it does not drag them along. With
        // 0.3 m between the two, the 0.6 m wide torsos overlap by 0.3 m and the heads of radius
        // 0.2 by 0.1 m.
        body.transform().set_position({0.3f * static_cast<float>(i), 0, 0});
        box("Torso", {0.3f * static_cast<float>(i), 1, 0}, {0.6f, 1, 0.4f}, &body);
        GameObject& head = world.create("Head", &body);
        head.transform().set_position({0.3f * static_cast<float>(i), 1.75f, 0});
        head.add<SphereCollider>().set_radius(0.2f);
        body.add<RigidBody>().set_kinematic(true);
        ears.push_back(&body.add<PhysicsEar>());
    }
    // 50 steps are one simulated second.
    step(50);
    for (PhysicsEar* ear : ears) EXPECT_TRUE(ear->events.empty());
}

TEST_F(PhysicsTest, EnemiesPassThroughEnemiesAsShippedAndCollideWhenSwitchedBackOn) {
    const int enemy = *test_layer_table().index_of("Enemy");
    EXPECT_FALSE(physics.layers_collide(enemy, enemy));
    EXPECT_TRUE(physics.layers_collide(enemy, 0));
    EXPECT_TRUE(physics.layers_collide(0, 0));

    GameObject& floor = ground();
    // Floor, zone and ball all share the Enemy layer, so the single Enemy/Enemy entry decides
    // every pair in this scene.
    floor.set_layer(enemy);
    auto& floor_ear = floor.add<PhysicsEar>();
    GameObject& zone = box("Zone", {0, 1, 0}, {2, 2, 2});
    zone.get<BoxCollider>()->set_trigger(true);
    zone.set_layer(enemy);
    auto& zone_ear = zone.add<PhysicsEar>();
    GameObject& b = ball("Ball", {0, 3, 0});
    b.set_layer(enemy);
    step(100);
    // The floor slab spans y = -1 to 0. A centre below -1 has therefore passed right through it,
    // not merely sunk in.
    EXPECT_LT(b.transform().position().y, -1.0f) << "fell through the enemy floor";
    EXPECT_TRUE(floor_ear.events.empty());
    EXPECT_TRUE(zone_ear.events.empty()) << "an enemy trigger does not hear enemies";

    // The switch is made while all three objects exist, so it has to reach colliders already in
    // the simulation.
    physics.set_layers_collide(enemy, enemy, true);
    b.transform().set_position({0, 3, 0});
    // Clears the speed gathered in the first fall, so the second one starts from rest.
    b.get<RigidBody>()->set_velocity({0, 0, 0});
    step(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f) << "rests on the floor";
    // Exactly one entry: the ball neither bounces off and enters again nor leaves.
    EXPECT_EQ(floor_ear.events, (std::vector<std::string>{"enter Ball"}));
    EXPECT_EQ(zone_ear.events.front(), "trigger_enter Ball");
}

}  // namespace
}  // namespace rg::test
