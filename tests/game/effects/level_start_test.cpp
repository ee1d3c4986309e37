// What happens as a level starts: the rig's facing by start wave, the message sent to a tagged
// object, the platform filter; and the effect replayed by a key inside a trigger volume.

#include <optional>
#include <string>

#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/view/device.hpp"
#include "game/effects/level_start_triggers.hpp"
#include "game/effects/set_player_orentation.hpp"
#include "effects_fixture.hpp"

namespace game::test {
namespace {

// A behaviour that counts the by-name message "Radio" it receives.
class RadioReceiver : public rg::Behaviour {
public:
    int heard = 0;
    // Reached by name through the registration below, not by a direct call, so the count shows
    // what the message system delivered.
    void Radio() { ++heard; }
    static void describe(rg::TypeBuilder<RadioReceiver>& t) { t.method("Radio", &RadioReceiver::Radio); }
};

class LevelStart : public EffectsLevel {
protected:
    // The type must be registered before a test places objects, since the scene text refers to it
    // by the name "RadioReceiver".
    LevelStart() { engine.types().add<RadioReceiver>("RadioReceiver"); }
};

// --- SetPlayerOrentation ---

struct FacingCase {
    int startWave;
    std::optional<float> yaw;  // none: the rig keeps the scene's 15 degrees
};

class RigFacing : public LevelStart, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(RigFacing, TheStartWaveChoosesTheRigsYaw) {
    const FacingCase& c = GetParam();
    // The rig is placed at 15 degrees, a yaw that none of the listed waves asks for, so a rig that
    // was not turned can be told from one that was.
    place(json::array({thing("#GameManager", {comp("EnemyWaveManager", {{"startWave", c.startWave}})}, {{"tag", "GameManager"}}),
                       thing("Player", {comp("SetPlayerOrentation")}, {{"rotation", {0, 15, 0}}})}));
    frame();
    const float yaw = object("Player").transform().local_euler_angles().y;
    const float want = c.yaw.value_or(15.0f);
    // Compares angles modulo a full turn: if -57 is reported as 303, the difference is 360 and the
    // remainder is 0. A plain subtraction would fail on equal facings.
    EXPECT_NEAR(std::remainder(yaw - want, 360.0f), 0.0f, 1e-3f) << "start wave " << c.startWave << ": yaw " << yaw;
    EXPECT_NEAR(object("Player").transform().local_euler_angles().x, 0.0f, 1e-3f);
}

// Waves 1 to 8 have a yaw of their own. Waves 9 and 12 stand for those beyond the table, where the
// placed rotation must survive.
INSTANTIATE_TEST_SUITE_P(Waves, RigFacing,
                         ::testing::Values(FacingCase{1, -57.0f}, FacingCase{2, -60.0f}, FacingCase{3, 100.0f},
                                           FacingCase{4, -130.0f}, FacingCase{5, -100.0f}, FacingCase{6, 40.0f},
                                           FacingCase{7, 120.0f}, FacingCase{8, -30.0f}, FacingCase{9, std::nullopt},
                                           FacingCase{12, std::nullopt}));

TEST_F(LevelStart, RigFacingWithoutAWaveDirectorWarnsAndKeepsThePlacedRotation) {
    place(json::array({thing("Player", {comp("SetPlayerOrentation")}, {{"rotation", {0, 15, 0}}})}));
    frame();
    EXPECT_NEAR(object("Player").transform().local_euler_angles().y, 15.0f, 1e-3f);
    EXPECT_NE(log_text().find("SetPlayerOrentation on \"Player\": no EnemyWaveManager"), std::string::npos) << log_text();
}

// --- SendMessageOnActive ---

struct MessageCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    bool radioPresent;
    bool radioActive;
    const char* tag;       // triggeredObjectTag
    const char* function;  // triggerFunction
    int heard;             // times the radio got "Radio"
};

class MessageOnStart : public LevelStart, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageOnStart, SendsToTheTaggedActiveObjectOnce) {
    const MessageCase& c = GetParam();
    json objects = json::array();
    if (c.radioPresent)
        objects.push_back(thing("Radio", {comp("RadioReceiver")}, {{"tag", "Respawn"}, {"active", c.radioActive}}));
    // The trigger goes into the list after the radio, and both are placed in one call, so the
    // target already exists when the first frame runs.
    objects.push_back(thing("Trigger", {comp("SendMessageOnActive", {{"triggeredObjectTag", c.tag}, {"triggerFunction", c.function}})}));
    place(objects);
    // One frame could not tell a single send from a repeated one; over five, a message sent per
    // frame would push the count past 1.
    step_frames(5);
    // The lookup includes inactive objects because one case parks the radio inactive and still has
    // to read its count, which must stay 0.
    if (c.radioPresent) EXPECT_EQ(find_including_inactive("Radio")->get<RadioReceiver>()->heard, c.heard);
    EXPECT_EQ(log_text().find("error"), std::string::npos) << log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageOnStart,
    ::testing::Values(MessageCase{"TaggedObjectHearsIt", true, true, "Respawn", "Radio", 1},
                      MessageCase{"NoObjectCarriesTheTag", false, true, "Respawn", "Radio", 0},
                      MessageCase{"AnotherTagIsNotReached", true, true, "Finish", "Radio", 0},
                      MessageCase{"AnInactiveObjectIsNotFound", true, false, "Respawn", "Radio", 0},
                      MessageCase{"AMessageNobodyHandlesIsNoError", true, true, "Respawn", "Broadcast", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- effectPlayVolume ---

class EffectVolume : public LevelStart {
protected:
    void SetUp() override {
        // The trigger box is 4 units wide and the player starts 20 units off, well outside it. The
        // fountain neither starts by itself nor loops, so if it plays, the volume started it. Its
        // particles live 5 s, longer than the test below runs, so a drop in their number means
        // they were cleared.
        place(json::array(
            {thing("Volume", {comp("BoxCollider", {{"is_trigger", true}, {"size", {4, 4, 4}}}),
                              comp("effectPlayVolume", {{"effectToPlay", {{"object", "Fountain"}}}})}),
             thing("Fountain", {comp("ParticleSystem", {{"play_on_awake", false}, {"looping", false}, {"duration", 3},
                                                        {"rate_over_time", 50}, {"start_lifetime", 5}})}),
             thing("Player", {comp("RigidBody", {{"is_kinematic", true}}), comp("SphereCollider", {{"radius", 0.5}})},
                   {{"position", {20, 0, 0}}})}));
        frame();
    }
    rg::ParticleSystem& fountain() { return component<rg::ParticleSystem>("Fountain"); }
    void walk_to(glm::vec3 where) {
        object("Player").transform().set_position(where);
        // Moving the transform does not by itself arm the volume; the frames that follow let the
        // physics notice the overlap, or its end, and pass it on.
        step_frames(2);
    }
};

TEST_F(EffectVolume, SpacePlaysTheEffectOnlyWhileSomethingIsInside) {
    // The player is still 20 units away, so this press must have no effect.
    press(rg::Key::space);
    EXPECT_FALSE(fountain().is_playing()) << "nobody in the volume";
    walk_to({0, 0, 0});
    EXPECT_TRUE(component<effectPlayVolume>("Volume").armed);
    press(rg::Key::space);
    EXPECT_TRUE(fountain().is_emitting());
    walk_to({20, 0, 0});
    EXPECT_FALSE(component<effectPlayVolume>("Volume").armed);
}

TEST_F(EffectVolume, ASecondPressRestartsTheEffectFromItsBeginning) {
    walk_to({0, 0, 0});
    press(rg::Key::space);
    // At 50 particles a second this leaves about 50 alive, above the 40 checked below, and the 3 s
    // cycle is still under way when the second press comes.
    step(1.0);
    ASSERT_GT(fountain().cycle_time(), 0.9f);
    ASSERT_GT(fountain().particle_count(), 40u);
    press(rg::Key::space);
    EXPECT_TRUE(fountain().is_emitting());
    // press runs two frames of 0.02 s, so a restarted cycle is at most about 0.04 s old and has
    // emitted some two particles. That fits the limits of 0.1 s and 10, while a cycle that merely
    // went on would be past 1 s.
    EXPECT_LT(fountain().cycle_time(), 0.1f) << "the cycle starts over";
    EXPECT_LT(fountain().particle_count(), 10u) << "the old particles were cleared";
    for (const rg::Particle& p : fountain().particles()) EXPECT_LT(p.age, 0.1f);
}

// --- HideNotiOS ---

struct PlatformCase {
    const char* platform;
    bool kept;
};

class PlatformFilter : public LevelStart, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformFilter, TheObjectStaysOnlyOnIos) {
    // Set before the object is built, so the component finds this case's platform whenever it
    // first looks.
    engine.shared<rg::Device>().platform = GetParam().platform;
    place(json::array({thing("Store Badge", {comp("HideNotiOS")})}));
    frame();
    // A filtered object is switched off, not destroyed, so the lookup has to include inactive
    // objects; a plain result of null here would crash the test.
    EXPECT_EQ(find_including_inactive("Store Badge")->active_self(), GetParam().kept);
}

// "Unknown" is filtered like any other name that is not "iOS": the object needs a positive match
// to stay.
INSTANTIATE_TEST_SUITE_P(Platforms, PlatformFilter,
                         ::testing::Values(PlatformCase{"iOS", true}, PlatformCase{"Android", false},
                                           PlatformCase{"Linux", false}, PlatformCase{"Unknown", false}));

}  // namespace
}  // namespace game::test
