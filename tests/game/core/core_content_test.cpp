// The game's own core content: the effect and bullet templates, the fade and the farewell scene
// load without a message and carry what the code relies on.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/content_library.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/render_data/trail_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/core/bullet.hpp"
#include "game/core/game_win.hpp"

namespace game::test {
namespace {

// Reads templates and scenes from the content library and checks the components and settings found
// on them. Templates are looked up by name and inspected without being played. The farewell scene
// is checked twice: first as loaded data, for its names and references, and then run through the
// scene manager for its timing.
struct CoreContent : CoreFixture {
    // A failed look-up is reported with the library's error but does not stop the test, so callers
    // must assert that the result is not null before they use it.
    rg::GameObject* templ(const std::string& name) {
        rg::TemplateLookup found = scenes().content().get_template(name);
        EXPECT_TRUE(found.ok()) << found.error;
        return found.root;
    }
};

// WithParamInterface adds GetParam() to the fixture, so the one test body below runs once for each
// template name.
class EffectTemplate : public CoreContent, public ::testing::WithParamInterface<const char*> {};

TEST_P(EffectTemplate, IsAShortBurstThatWaitsToBePlayed) {
    rg::GameObject* effect = templ(GetParam());
    ASSERT_NE(effect, nullptr);
    auto* particles = effect->get<rg::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->looping);
    EXPECT_FALSE(particles->play_on_awake) << "the pool's caller plays it where it placed it";
    EXPECT_LE(particles->duration, 1.0f);
    EXPECT_FALSE(particles->bursts.empty());
}

// A new effect template is checked only after its name is added to this list.
INSTANTIATE_TEST_SUITE_P(Effects, EffectTemplate,
                         ::testing::Values("Effects/BloodFX", "Effects/BloodFXArterial", "Effects/DirtImpact",
                                           "Effects/GlassImpact"));

TEST_F(CoreContent, BulletIsATaggedPhysicsSphereWithATracer) {
    rg::GameObject* bullet = templ("Prefabs/Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->tag(), "Weapon");
    EXPECT_NE(bullet->get<rg::RigidBody>(), nullptr);
    EXPECT_NE(bullet->get<rg::SphereCollider>(), nullptr);
    EXPECT_NE(bullet->get<Bullet>(), nullptr);
    EXPECT_NE(bullet->get<rg::MeshRenderer>(), nullptr);
    EXPECT_NE(bullet->get<rg::TrailRenderer>(), nullptr);
}

TEST_F(CoreContent, FadeSequenceWaitsWithItsAnimatorOffAndAClearImage) {
    rg::GameObject* fade = templ("Prefabs/FadeSequence");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->tag(), "Fade Sequence");
    ASSERT_NE(fade->get<rg::Animator>(), nullptr);
    // The animator must be off in the template itself, or the fade could begin as soon as the
    // object exists instead of when it is asked for.
    EXPECT_FALSE(fade->get<rg::Animator>()->enabled());
    ASSERT_NE(fade->get<rg::AudioSource>(), nullptr);
    EXPECT_FALSE(fade->get<rg::AudioSource>()->play_on_awake);
    rg::Transform* black = fade->transform().find("Black");
    ASSERT_NE(black, nullptr);
    // Alpha 0 keeps the black image invisible until the fade; any other value would darken the
    // picture from the start.
    EXPECT_FLOAT_EQ(black->game_object().get<rg::Image>()->color.a, 0.0f);
}

TEST_F(CoreContent, GameWinSceneIsNamedAndWiredForTheFarewell) {
    rg::SceneLoadResult loaded = scenes().content().load_scene("scenes/game_win");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.scene.name, "Game Win");
    const GameWin* farewell = nullptr;
    // Only the root objects are searched, so the GameWin component has to sit on one of them and
    // not on a child.
    for (auto& root : loaded.scene.roots)
        if (auto* found = root->get<GameWin>()) farewell = found;
    ASSERT_NE(farewell, nullptr);
    // These references are written in the scene as object names. Each tests true only if it was
    // resolved, so a renamed object in the scene shows up here.
    EXPECT_TRUE(farewell->guiText);
    EXPECT_TRUE(farewell->music);
    EXPECT_FALSE(farewell->byeScript.empty());
    ASSERT_GE(farewell->animators.size(), 2u);
    for (const auto& animator : farewell->animators) EXPECT_TRUE(animator);
}

TEST_F(CoreContent, TheFarewellWavesBeforeTheMusicEndsAndThenReturnsToTheMenu) {
    load_scene("Game Win");
    // Stop here if the scene did not load, and print the log, since the later checks would say
    // little about the cause.
    ASSERT_EQ(scenes().active_name(), "Game Win") << testing::PrintToString(engine.log().texts());
    auto* farewell = engine.world().find_object_of_type<GameWin>();
    ASSERT_NE(farewell, nullptr);
    EXPECT_NEAR(farewell->byeTimeSeconds(), 30.0 - 5.8, 0.01) << "the farewell music is 30 s";
    // The waving starts at 30 - 5.8 = 24.2 s. The 0.3 s covers a pause of up to 0.14 s after each
    // of two characters, 5.0 s is the wave time and 0.2 s is slack. That makes 29.7 s in all,
    // still inside the 30 s of music.
    step(30.0 - 5.8 + 0.3 + 5.0 + 0.2);
    // Index 0 is the first scene in the fixture's build list, the menu.
    EXPECT_EQ(scenes().active_index(), 0);
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << testing::PrintToString(engine.log().texts());
}

}  // namespace
}  // namespace game::test
