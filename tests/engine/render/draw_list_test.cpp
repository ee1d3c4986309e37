#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/services/highlighter.hpp"

namespace rg {
namespace {

/// A world seen from the origin looking along +Z, gathered without any GL.
struct DrawListTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    DrawList list;

    MeshRenderer& renderer(const std::string& name, glm::vec3 at, PrimitiveMesh mesh = PrimitiveMesh::box,
                           BlendMode blend = BlendMode::opaque, std::string texture = "") {
        GameObject& o = world.create(name);
        o.transform().set_position(at);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.material.blend = blend;
        r.material.texture = std::move(texture);
        return r;
    }
    Light& light(LightType type, glm::vec3 at, float intensity = 1.0f) {
        GameObject& o = world.create("Light");
        o.transform().set_position(at);
        Light& l = o.add<Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
    void gather(float particle_density = 1.0f) {
        build_draw_list(engine, ViewInfo{glm::vec3(0.0f), glm::mat4(1.0f), particle_density}, list);
    }
};

TEST_F(DrawListTest, RenderersSharingMeshBlendAndTextureFormOneBatch) {
    for (int i = 0; i < 120; ++i) renderer("Zombie part", {0, 0, 5.0f + i});
    renderer("Sphere", {0, 0, 3}, PrimitiveMesh::sphere);
    renderer("Textured", {0, 0, 3}, PrimitiveMesh::box, BlendMode::opaque, "builtin:radial");
    gather();
    ASSERT_EQ(list.opaque.size(), 3u);
    EXPECT_EQ(list.opaque[0].instances.size(), 120u);
    EXPECT_EQ(list.opaque[1].mesh, PrimitiveMesh::sphere);
    EXPECT_EQ(list.opaque[2].texture, "builtin:radial");
    EXPECT_EQ(list.shadow_casters.size(), 2u) << "shadow casters group by mesh alone";
}

TEST_F(DrawListTest, HiddenRenderersAreLeftOut) {
    renderer("Disabled", {0, 0, 5}).set_enabled(false);
    MeshRenderer& inactive = renderer("Inactive", {0, 0, 5});
    inactive.game_object().set_active(false);
    renderer("No shadow", {0, 0, 5}).cast_shadows = false;
    gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].instances.size(), 1u);
    EXPECT_TRUE(list.shadow_casters.empty());
}

TEST_F(DrawListTest, InstancesCarryTheMaterialAndTheWorldMatrix) {
    MeshRenderer& r = renderer("Crate", {1, 2, 3});
    r.material.colour = {0.5f, 0.25f, 1.0f, 1.0f};
    r.material.emissive = {0.1f, 0.2f, 0.3f, 1.0f};
    r.material.cutoff = 0.4f;
    r.receive_shadows = false;
    r.transform().set_local_scale({2, 2, 2});
    gather();
    const MeshInstance& i = list.opaque.at(0).instances.at(0);
    EXPECT_EQ(i.model, r.transform().local_to_world());
    EXPECT_EQ(i.colour, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(i.emissive_cutoff, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(i.flags.x, 0.0f);
}

TEST_F(DrawListTest, BlendedBatchesAndTheirInstancesAreOrderedFarToNear) {
    renderer("Near glass", {0, 0, 2}, PrimitiveMesh::quad, BlendMode::alpha);
    renderer("Far glass", {0, 0, 20}, PrimitiveMesh::quad, BlendMode::alpha);
    renderer("Mid flash", {0, 0, 10}, PrimitiveMesh::sphere, BlendMode::additive);
    renderer("Wall", {0, 0, 30});
    gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_EQ(list.transparent[0].mesh, PrimitiveMesh::quad) << "the quads reach farthest";
    EXPECT_FLOAT_EQ(list.transparent[0].instances[0].model[3].z, 20.0f);
    EXPECT_FLOAT_EQ(list.transparent[0].instances[1].model[3].z, 2.0f);
    EXPECT_EQ(list.transparent[1].blend, BlendMode::additive);
}

TEST_F(DrawListTest, AFlashingHighlighterTintsEveryRendererBelowIt) {
    MeshRenderer& body = renderer("Pickup", {0, 0, 5});
    GameObject& lid = world.create("Lid", &body.game_object());
    lid.add<MeshRenderer>();
    renderer("Bystander", {0, 0, 6});
    Highlighter& h = body.game_object().add<Highlighter>();
    h.start_colour = {1.0f, 0.0f, 0.0f, 1.0f};
    h.frequency = 0.0f;  // holds the start colour
    gather();
    const auto& instances = list.opaque.at(0).instances;
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(instances[1].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_GT(instances[0].emissive_cutoff.x, 0.0f) << "a highlight glows";
    EXPECT_EQ(instances[2].colour, glm::vec4(1, 1, 1, 1)) << "untouched outside the highlighted object";

    h.flash_off();
    gather();
    EXPECT_EQ(list.opaque.at(0).instances[0].colour, glm::vec4(1, 1, 1, 1));
}

TEST_F(DrawListTest, GlassDrawsSeeThroughThenCrackedThenOnlyItsShards) {
    MeshRenderer& pane = renderer("Window", {0, 1, 5});
    pane.transform().set_local_scale({2, 2, 0.05f});
    BreakableGlass& glass = pane.game_object().add<BreakableGlass>();
    glass.crack_first = true;
    glass.shard_count = 4;
    gather();
    ASSERT_TRUE(list.opaque.empty());
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_LE(list.transparent[0].instances[0].colour.w, 0.35f);
    EXPECT_TRUE(list.shadow_casters.empty()) << "glass throws no shadow";

    glass.request_break();
    gather();
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].texture, "builtin:cracks");

    glass.request_break();
    gather();
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].instances.size(), 4u) << "four shards, no pane";
    EXPECT_TRUE(list.transparent[0].texture.empty());
}

TEST_F(DrawListTest, ParticleDensityThinsWhatIsDrawnAndBlendsBatchApart) {
    register_effects_types(engine.types());
    auto system = [&](BlendMode blend) -> ParticleSystem& {
        GameObject& o = world.create("Sparks");
        ParticleSystem& ps = o.add<ParticleSystem>();
        ps.stop();
        ps.blend = blend;
        ps.emit(10);
        return ps;
    };
    system(BlendMode::additive);
    system(BlendMode::additive);
    system(BlendMode::alpha);
    gather(1.0f);
    ASSERT_EQ(list.particles.size(), 2u);
    EXPECT_EQ(list.particles[0].particles.size(), 20u);
    EXPECT_EQ(list.particles[1].particles.size(), 10u);
    gather(0.4f);
    EXPECT_EQ(list.particles[0].particles.size(), 8u);
    gather(0.0f);
    EXPECT_TRUE(list.particles.empty());
}

TEST_F(DrawListTest, TheBrightestDirectionalLightIsTheSunAndLocalLightsAreTheNearest) {
    light(LightType::directional, {}, 0.5f);
    Light& bright = light(LightType::directional, {}, 2.0f);
    bright.shadows = true;
    for (int i = 0; i < 12; ++i) light(LightType::point, {0, 0, 100.0f - static_cast<float>(i)});
    Light& spot = light(LightType::spot, {0, 0, 1});
    spot.spot_angle = 60.0f;
    light(LightType::point, {0, 0, 2}).set_enabled(false);
    gather();
    EXPECT_TRUE(list.sun.on);
    EXPECT_TRUE(list.sun.shadows);
    EXPECT_FLOAT_EQ(list.sun.colour.x, 2.0f);
    ASSERT_EQ(list.lights.size(), static_cast<std::size_t>(max_point_lights));
    EXPECT_FLOAT_EQ(list.lights[0].position.z, 1.0f) << "the spot is nearest";
    EXPECT_NEAR(list.lights[0].cos_outer, std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_FLOAT_EQ(list.lights[1].position.z, 89.0f);
    EXPECT_EQ(list.lights[1].cos_outer, -2.0f) << "point lights have no cone";
}

TEST_F(DrawListTest, TrailsBecomeRibbonsOfTwoTrianglesPerSegment) {
    GameObject& o = world.create("Tracer");
    TrailRenderer& trail = o.add<TrailRenderer>();
    trail.min_vertex_distance = 0.0f;
    for (int i = 0; i < 4; ++i) {
        o.transform().set_position({static_cast<float>(i), 0, 5});
        trail.record(0.01f);
    }
    gather();
    EXPECT_EQ(list.trail_triangles.size(), 3u * 6u);
}

}  // namespace
}  // namespace rg
