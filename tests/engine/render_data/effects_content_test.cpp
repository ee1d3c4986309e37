/*
 * Checks that lights, flares, mesh renderers and particle systems are read correctly from scene
 * JSON, and that bad content is reported with its place. The fixture wraps a component list in a
 * one-object scene, then either puts the loaded object in the world for inspection or returns only
 * the loader's error. Malformed content makes the load fail, while a well-formed shape with
 * unusable values only logs a warning and keeps the primitive mesh. One test bypasses scenes and
 * copies components field by field through their type descriptions.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/log/log.hpp"
#include "engine/reflect/type_registry.hpp"
#include "effects_fixture.hpp"

namespace rg::test {
namespace {

struct EffectsContent : EffectsTest {
    ContentLibrary library{engine, std::filesystem::temp_directory_path() / "rg_effects_content"};

    /// Builds a one-object scene whose components are `components` (a JSON list) and puts it in
    /// the world; returns the object, or fails the test with the loader's message.
    GameObject* place(const std::string& components) {
        const std::string text = R"({"scene": "Effects", "objects": [{"name": "Thing", "components": )" + components +
                                 "}]}";
        // The text is loaded from memory; the path only labels it, and it is the path that the
        // error and warning tests expect to find in messages.
        SceneLoadResult result = library.load_scene_text(text, "content/scenes/effects.json");
        EXPECT_TRUE(result.ok()) << result.error;
        // EXPECT_TRUE records the failure but does not stop, and ASSERT macros cannot be used in a
        // function that returns a value. Callers therefore have to assert that the pointer is not
        // null before using it.
        if (!result.ok()) return nullptr;
        // The object is moved out of the result, which dies on return; the world then holds it, so
        // the pointer stays usable in the test.
        return &world.adopt(std::move(result.scene.roots.at(0)));
    }
    // Wraps the components exactly as place does, but drops the loaded scene and leaves the world
    // untouched. It records no failure itself, so callers must check the text.
    std::string load_error(const std::string& components) {
        const std::string text = R"({"scene": "Effects", "objects": [{"name": "Thing", "components": )" + components +
                                 "}]}";
        return library.load_scene_text(text, "content/scenes/effects.json").error;
    }
};

TEST_F(EffectsContent, LightsAndFlaresAreReadFromContent) {
    GameObject* o = place(R"([
        {"type": "Light", "light_type": "spot", "color": "#ff8000", "intensity": 2.5, "range": 15,
         "spot_angle": 40, "shadows": true, "flare": "Flares/Sun", "flare_brightness": 0.7},
        {"type": "LensFlare", "enabled": false, "brightness": 0.4, "color": [0, 1, 0, 1], "flare": "Flares/Lamp"}])");
    ASSERT_NE(o, nullptr);
    const Light* light = o->get<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::spot);
    // The hex byte 80 is 128, so green is 128/255 and not 0.5. The six-digit form gives no alpha,
    // which comes out as 1.
    EXPECT_EQ(light->colour, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_FLOAT_EQ(light->range, 15.0f);
    EXPECT_FLOAT_EQ(light->spot_angle, 40.0f);
    EXPECT_TRUE(light->shadows);
    EXPECT_EQ(light->flare, "Flares/Sun");
    EXPECT_FLOAT_EQ(light->flare_brightness, 0.7f);
    EXPECT_TRUE(light->enabled());
    const LensFlare* flare = o->get<LensFlare>();
    ASSERT_NE(flare, nullptr);
    EXPECT_FALSE(flare->enabled());
    EXPECT_FLOAT_EQ(flare->brightness, 0.4f);
    EXPECT_EQ(flare->colour, (Color{0, 1, 0, 1}));
    EXPECT_EQ(flare->flare, "Flares/Lamp");
}

TEST_F(EffectsContent, MeshRenderersKeepTheirMaterialPerCloneAndNamedParametersReachIt) {
    GameObject* o = place(R"([{"type": "MeshRenderer", "mesh": "capsule", "color": "#00ff00", "emissive": [0.5, 0, 0, 1],
        "cutoff": 0.25, "blend": "alpha", "texture": "builtin:radial", "cast_shadows": false}])");
    ASSERT_NE(o, nullptr);
    auto* r = o->get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, PrimitiveMesh::capsule);
    EXPECT_EQ(r->material.colour, (Color{0, 1, 0, 1}));
    EXPECT_EQ(r->material.emissive, (Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(r->material.blend, BlendMode::alpha);
    EXPECT_EQ(r->material.texture, "builtin:radial");
    EXPECT_FALSE(r->cast_shadows);
    // The content key "cutoff", the member and the parameter name "_Cutoff" all reach the same
    // value, as the checks on the clone below also show.
    EXPECT_FLOAT_EQ(r->material.get_float("_Cutoff"), 0.25f);

    GameObject& copy = instantiate(*o, nullptr);
    auto* c = copy.get<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    // Only the clone is changed. The original must still read 0.25 afterwards, which would fail if
    // the two shared one material.
    c->material.set_float("_Cutoff", 0.75f);
    c->material.set_float("_Glow", 2.0f);
    EXPECT_FLOAT_EQ(r->material.cutoff, 0.25f) << "a clone's material is its own";
    EXPECT_FLOAT_EQ(c->material.cutoff, 0.75f);
    // "_Glow" has no key in the content above, yet a value set under that name can be read back. A
    // name that was never set returns the caller's fallback, here -1.
    EXPECT_FLOAT_EQ(c->material.get_float("_Glow"), 2.0f);
    EXPECT_FLOAT_EQ(c->material.get_float("_Missing", -1.0f), -1.0f);
    EXPECT_EQ(c->material.colour, (Color{0, 1, 0, 1}));
}

TEST_F(EffectsContent, MeshRenderersReadShapesAndTiling) {
    GameObject* o = place(R"([{"type": "MeshRenderer", "texture": "builtin:concrete", "tiling": [4, 0.5],
        "tiling_offset": [0.25, 0], "texture_space": "metres", "shape": {"kind": "extrusion", "outline": [[0, 0], [0.3, 0], [0.3, 0.15], [0, 0.15]],
        "depth": 10}}])");
    ASSERT_NE(o, nullptr);
    const MeshRenderer* r = o->get<MeshRenderer>();
    EXPECT_EQ(r->material.tiling, glm::vec2(4.0f, 0.5f));
    EXPECT_EQ(r->material.offset, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(r->material.texture_space, TextureSpace::metres);
    EXPECT_EQ(r->shape.kind, ShapeKind::extrusion);
    EXPECT_EQ(r->shape.outline.size(), 4u);
    EXPECT_FLOAT_EQ(r->shape.depth, 10.0f);
    GameObject& copy = instantiate(*o, nullptr);
    EXPECT_TRUE(copy.get<MeshRenderer>()->shape.same_as(r->shape)) << "clones keep the shape";

    // The profile is given without segments, to bring out the default for lathes.
    GameObject* post = place(R"([{"type": "MeshRenderer", "shape": {"kind": "lathe", "profile": [[0, 0], [0.1, 0], [0, 3]]}}])");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->get<MeshRenderer>()->shape.segments, 16) << "a lathe's own default";
    // A shape does not replace the mesh setting: box is still there underneath, as the content
    // names no other primitive.
    EXPECT_EQ(post->get<MeshRenderer>()->mesh, PrimitiveMesh::box) << "the primitive stays as it was";
}

TEST_F(EffectsContent, ShapesWithBadParametersWarnWithThePlaceAndKeepThePrimitive) {
    // Empties the log first, so that the count of exactly one warning below refers to this load
    // alone.
    engine.log().clear();
    GameObject* o = place(R"([{"type": "MeshRenderer", "mesh": "cylinder",
        "shape": {"kind": "extrusion", "outline": [[0, 0], [1, 0]], "depth": 2}}])");
    ASSERT_NE(o, nullptr) << "the scene still loads";
    EXPECT_EQ(o->get<MeshRenderer>()->shape.kind, ShapeKind::none);
    std::vector<std::string> warnings = engine.log().texts(LogLevel::warning);
    // Must be an ASSERT, because the next check reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    // The whole message is compared: file, path to the shape within the JSON, problem and
    // consequence. Changing the wording of the outline problem therefore breaks this test too.
    EXPECT_EQ(warnings[0], "content/scenes/effects.json: /objects/0/components/0/shape: extrusion outline has 2 points, "
                           "needs at least 3; using the primitive mesh");
}

TEST_F(EffectsContent, ShapesOfTheWrongFormAreRefusedWithThePlace) {
    struct Case {
        const char* shape;
        const char* says;
    };
    // Unlike a two-point outline, these are errors of form: an unknown or absent kind, a parameter
    // of another kind, a profile entry that is no point, and a string in place of the object. "up"
    // is item 1 because items count from 0.
    const Case cases[] = {
        {R"({"kind": "torus"})", "kind"},
        {R"({"size": [1, 1, 1]})", "no \"kind\""},
        {R"({"kind": "rounded_box", "depth": 2})", "a rounded_box shape has no parameter \"depth\""},
        {R"({"kind": "lathe", "profile": [[0, 0], "up"]})", "profile: item 1"},
        {R"("lathe")", "expected an object"},
    };
    for (const Case& c : cases) {
        std::string error = load_error(std::string(R"([{"type": "MeshRenderer", "shape": )") + c.shape + "}]");
        // Every case must name the same place, down to the shape key; only the reason differs.
        EXPECT_NE(error.find("/objects/0/components/0/shape"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(EffectsContent, AnUnknownMeshIsRefusedWithItsName) {
    EXPECT_NE(load_error(R"([{"type": "MeshRenderer", "mesh": "teapot"}])").find("teapot"), std::string::npos);
}

TEST_F(EffectsContent, ParticleSystemSettingsAreReadFromContent) {
    GameObject* o = place(R"([{"type": "ParticleSystem", "duration": 2, "looping": false, "play_on_awake": false,
        "start_lifetime": [1, 2], "start_speed": 3, "start_size": [0.1, 0.2], "start_color": "#ff0000",
        "gravity_modifier": 0.5, "simulation_space": "world", "rate_over_time": 0,
        "bursts": [{"time": 0.5, "count": 12, "cycles": 2, "interval": 0.25}],
        "shape": "sphere", "shape_radius": 0.3,
        "color_over_lifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "size_over_lifetime": {"keys": [[0, 1], [1, 0]]},
        "collision_enabled": true, "collides_with": 256, "collision_kill": false}])");
    ASSERT_NE(o, nullptr);
    const ParticleSystem* ps = o->get<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->is_emitting()) << "play_on_awake was off";
    EXPECT_FLOAT_EQ(ps->duration, 2.0f);
    // A pair in the content gives a range from low to high, while a single number, as for
    // start_speed below, gives a range whose ends are equal.
    EXPECT_EQ(ps->start_lifetime, (FloatRange{1.0f, 2.0f}));
    EXPECT_EQ(ps->start_speed, FloatRange::constant(3.0f));
    EXPECT_EQ(ps->simulation_space, SimulationSpace::world);
    ASSERT_EQ(ps->bursts.size(), 1u);
    // The four values are time, count, cycles and interval, in that order.
    EXPECT_EQ(ps->bursts[0], (ParticleBurst{0.5f, 12, 2, 0.25f}));
    EXPECT_EQ(ps->shape, EmitterShape::sphere);
    EXPECT_EQ(ps->colour_over_lifetime.keys.size(), 2u);
    EXPECT_FALSE(ps->size_over_lifetime.empty());
    EXPECT_EQ(ps->collides_with, 256);
    EXPECT_FALSE(ps->collision_kill);
}

// Copies every component through JSON using only its registered fields, then compares. A field
// that already equals a new component's default would pass even if reading did nothing, so the
// values set here are what give the test its force.
TEST_F(EffectsContent, EveryFieldRoundTripsThroughItsTypeDescription) {
    GameObject& source = world.create("Source");
    ParticleSystem& ps = source.add<ParticleSystem>();
    ps.start_lifetime = FloatRange{0.5f, 1.5f};
    ps.bursts = {{0.25f, 4, 0, 0.5f}};
    ps.colour_over_lifetime.keys = {{0.0f, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 0.5f}}};
    ps.size_over_lifetime = AnimationCurve::linear(0, 1, 1, 2);
    ps.shape = EmitterShape::box;
    Light& light = source.add<Light>();
    light.type = LightType::directional;
    light.flare = "Flares/Sun";
    TrailRenderer& trail = source.add<TrailRenderer>();
    trail.time = 0.3f;
    trail.colour_end = Color{0.25f, 0.5f, 0.75f, 0.0f};
    LensFlare& flare = source.add<LensFlare>();
    flare.brightness = 3.0f;

    GameObject& copy = world.create("Copy");
    for (std::size_t i = 0; i < source.component_count(); ++i) {
        Component& original = source.component(i);
        const TypeInfo* info = original.type_info();
        ASSERT_NE(info, nullptr) << "every effects component is registered";
        // Creates an empty component of the same registered type and attaches it to the copy, so
        // the copy gets its contents from the field reads below and nowhere else.
        Component& made = copy.attach(info->create(), info->type, info->hooks);
        for (const FieldInfo& field : info->fields) {
            // Stands in for the scene loader while fields are read: object references are ignored
            // and every asset name is accepted, since an empty string means no problem.
            // "Flares/Sun" can thus pass without being looked up.
            struct NoReferences : FieldReadContext {
                void defer_object(const json&, ObjectAssign) override {}
                std::string check_asset(const std::string&, const std::string&) override { return {}; }
            } ctx;
            const json written = field.access->write(original);
            EXPECT_EQ(field.access->read(made, written, ctx), "") << info->name << "." << field.name;
            // Writing the copy back must give the same JSON as the original did, which works for
            // any field type without knowing its C++ type.
            EXPECT_EQ(field.access->write(made), written) << info->name << "." << field.name;
        }
    }
    // If a writer left something out, both JSON values would lack it and still match. Comparing
    // the members themselves catches that for the bursts, gradient, curve, flare name and end
    // colour.
    const auto& ps_copy = *copy.get<ParticleSystem>();
    EXPECT_EQ(ps_copy.bursts, ps.bursts);
    EXPECT_EQ(ps_copy.colour_over_lifetime, ps.colour_over_lifetime);
    EXPECT_EQ(ps_copy.size_over_lifetime, ps.size_over_lifetime);
    EXPECT_EQ(copy.get<Light>()->flare, "Flares/Sun");
    EXPECT_EQ(copy.get<TrailRenderer>()->colour_end, trail.colour_end);
}

struct BadField {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    const char* components;
    const char* message_part;
};

// The fixture already derives from GoogleTest's Test class. TestWithParam would bring in a second
// copy of that base, so only the parameter interface is added.
class BadEffectsFields : public EffectsContent, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadEffectsFields, AreRefusedWithThePlaceAndReason) {
    const std::string error = load_error(GetParam().components);
    EXPECT_NE(error.find("content/scenes/effects.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << error;
}

// Each case has a single fault, and its last string is a part of the message that identifies it: a
// range of [3, 1] must be reported as "min above max", and keys at times 1 then 0 as breaking
// "time order". On a particle system, shape is a plain name for the emitter and not an object as
// on a mesh renderer, so "torus" itself must appear in the error.
INSTANTIATE_TEST_SUITE_P(
    EffectsContent, BadEffectsFields,
    ::testing::Values(
        BadField{"UnknownLightType", R"([{"type": "Light", "light_type": "laser"}])", "light_type"},
        BadField{"RangeMinAboveMax", R"([{"type": "ParticleSystem", "start_speed": [3, 1]}])", "min above max"},
        BadField{"BurstWithUnknownMember", R"([{"type": "ParticleSystem", "bursts": [{"when": 1}]}])", "when"},
        BadField{"NegativeBurstCount", R"([{"type": "ParticleSystem", "bursts": [{"count": -1}]}])", "count"},
        BadField{"GradientOutOfOrder",
                 R"([{"type": "ParticleSystem", "color_over_lifetime": [{"time": 1}, {"time": 0}]}])", "time order"},
        BadField{"UnknownShape", R"([{"type": "ParticleSystem", "shape": "torus"}])", "torus"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace rg::test
