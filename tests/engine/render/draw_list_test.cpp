/*
 * Checks how a world's renderers, lights, particles and trails become a DrawList. A test builds
 * objects through the fixture, calls gather() and reads the batches, whose order follows the
 * hierarchy for opaque ones and distance for blended ones. Highlighters, glass and other adjusters
 * change what the renderers below them contribute. The fixture's one gatherer is kept across
 * gathers, so tests that switch, move or destroy things between calls check that it follows the
 * world. Pointers and references into the list are good only until the next gather.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render_data/render_adjuster.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/services/highlighter.hpp"

namespace rg {
namespace {

/// A world seen from the origin looking along +Z, gathered without any GL by a gatherer made
/// before anything is in the world, as the render system's follows a scene being loaded.
struct DrawListTest : ::testing::Test {
    // Declaration order matters: world and gatherer refer to engine, so it has to be built before
    // them and destroyed after them.
    Engine engine;
    World& world = engine.world();
    DrawListGatherer gatherer{engine};
    DrawList list;

    // Makes a root object, so renderers stand in the hierarchy in the order they are created,
    // which the tests use to predict batch order. The returned component can still be changed, as
    // nothing is read from it before gather().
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
        // Only the eye, the matrix and the density are given; tests that depend on size on screen
        // fill a ViewInfo of their own.
        gatherer.gather(ViewInfo{glm::vec3(0.0f), glm::mat4(1.0f), particle_density}, list);
    }
};

TEST_F(DrawListTest, RenderersSharingMeshBlendAndTextureFormOneBatch) {
    for (int i = 0; i < 120; ++i) renderer("Zombie part", {0, 0, 5.0f + i});
    renderer("Sphere", {0, 0, 3}, PrimitiveMesh::sphere);
    renderer("Textured", {0, 0, 3}, PrimitiveMesh::box, BlendMode::opaque, "builtin:radial");
    gather();
    // Batches come in the order their first renderer is met: the 120 plain boxes, the sphere, then
    // the textured box. For shadows the texture does not count, so the textured box joins the
    // others and two groups remain.
    ASSERT_EQ(list.opaque.size(), 3u);
    EXPECT_EQ(list.opaque[0].instances.size(), 120u);
    EXPECT_EQ(list.opaque[1].mesh, PrimitiveMesh::sphere);
    EXPECT_EQ(list.opaque[2].texture, "builtin:radial");
    EXPECT_EQ(list.shadow_casters.size(), 2u) << "shadow casters group by mesh alone";
}

TEST_F(DrawListTest, HiddenRenderersAreLeftOut) {
    // Three different switches: the component, its object, and shadow casting alone. Only the
    // third renderer is drawn, and it leaves the shadow list empty.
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
    // The emissive colour and the cutoff share one vector: the cutoff 0.4 takes the place of the
    // emissive alpha, which is not passed on.
    EXPECT_EQ(i.emissive_cutoff, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // The x flag stands for receiving shadows, switched off above.
    EXPECT_EQ(i.flags.x, 0.0f);
}

TEST_F(DrawListTest, TiledMaterialsCarryTheirTilingAndBatchApartFromOnceAcrossOnes) {
    // The wrap mode is set per batch, so a tiled street and an untiled crate with the same
    // texture must not share one; two streets of different tilings still do.
    MeshRenderer& street = renderer("Street", {0, 0, 5}, PrimitiveMesh::plane, BlendMode::opaque, "builtin:asphalt");
    street.material.tiling = {20.0f, 6.0f};
    street.material.offset = {0.5f, 0.0f};
    MeshRenderer& kerb = renderer("Kerb", {0, 0, 6}, PrimitiveMesh::plane, BlendMode::opaque, "builtin:asphalt");
    kerb.material.tiling = {2.0f, 2.0f};
    renderer("Crate", {0, 0, 7}, PrimitiveMesh::plane, BlendMode::opaque, "builtin:asphalt");
    gather();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_TRUE(list.opaque[0].tiled);
    ASSERT_EQ(list.opaque[0].instances.size(), 2u);
    // Tiling goes in the first two numbers and the offset in the last two, for each instance; this
    // is why streets of different tilings can share a batch.
    EXPECT_EQ(list.opaque[0].instances[0].uv_transform, glm::vec4(20.0f, 6.0f, 0.5f, 0.0f));
    EXPECT_EQ(list.opaque[0].instances[1].uv_transform, glm::vec4(2.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(list.opaque[1].tiled);
    // The crate keeps the default tiling of 1 by 1 with no offset, so its texture goes across once
    // and it lands in the untiled batch.
    EXPECT_EQ(list.opaque[1].instances.at(0).uv_transform, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(list.opaque[1].instances.at(0).flags.y, 0.0f);
}

TEST_F(DrawListTest, TexturesInMetresAndOnShapesRepeatAtAnyTiling) {
    // Coordinates in metres run past 1 at tiling [1, 1]: clamped, they would show one texel's
    // colour beyond the first metre.
    renderer("Wall", {0, 0, 5}, PrimitiveMesh::box, BlendMode::opaque, "builtin:brick").material.texture_space =
        TextureSpace::metres;
    MeshShape kerb;
    kerb.kind = ShapeKind::extrusion;
    // A strip 30 cm wide and 15 cm high, drawn out to 10 m by depth.
    kerb.outline = {{0, 0}, {0.3f, 0}, {0.3f, 0.15f}, {0, 0.15f}};
    kerb.depth = 10.0f;
    renderer("Kerb", {0, 0, 6}, PrimitiveMesh::box, BlendMode::opaque, "builtin:concrete").shape = kerb;
    gather();
    // Both materials keep the default tiling, so it is the metre-based coordinates that make these
    // batches tiled. They differ in the y flag, which is set only where the shader has to work out
    // the metres.
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_TRUE(list.opaque[0].tiled);
    EXPECT_EQ(list.opaque[0].instances.at(0).flags.y, 1.0f) << "the shader projects metres";
    EXPECT_TRUE(list.opaque[1].tiled);
    EXPECT_EQ(list.opaque[1].instances.at(0).flags.y, 0.0f) << "a shape's own coordinates are metres already";
}

TEST_F(DrawListTest, RenderersOfOneShapeShareOneBatchWhateverTheirPrimitive) {
    MeshShape post;
    post.kind = ShapeKind::lathe;
    // The profile starts and ends at radius 0, so turning it round the axis gives a closed surface
    // that needs no back faces.
    post.profile = {{0, 0}, {0.12f, 0}, {0.06f, 0.3f}, {0.05f, 4}, {0, 4}};
    post.segments = 10;
    // Only the profile differs from the post, and that alone must give another id and so another
    // batch.
    MeshShape tube = post;
    tube.profile = {{0.3f, 0}, {0.3f, 1}};  // open: seen from inside too
    for (int i = 0; i < 40; ++i) {
        MeshRenderer& r = renderer("Lamp post", {2.0f * static_cast<float>(i), 0, 5});
        r.shape = post;
        // Alternates the primitive, so that a batch key which still looked at it would split the
        // posts into two batches of 20.
        r.mesh = i % 2 ? PrimitiveMesh::sphere : PrimitiveMesh::box;  // unused under a shape
    }
    renderer("Pipe", {0, 0, 6}).shape = tube;
    renderer("Crate", {0, 0, 7});
    gather();
    ASSERT_EQ(list.opaque.size(), 3u);
    EXPECT_EQ(list.opaque[0].shape, post.id());
    EXPECT_EQ(list.opaque[0].instances.size(), 40u);
    EXPECT_FALSE(list.opaque[0].two_sided);
    EXPECT_EQ(list.opaque[1].shape, tube.id());
    EXPECT_TRUE(list.opaque[1].two_sided);
    EXPECT_EQ(list.opaque[2].shape, 0u);
    EXPECT_EQ(list.opaque[2].mesh, PrimitiveMesh::box);
    ASSERT_EQ(list.shadow_casters.size(), 3u);
    EXPECT_EQ(list.shadow_casters[0].models.size(), 40u);
    // A shadow caster is marked closed exactly where its shape or mesh shows no inside: the post
    // and the crate, but not the open tube.
    EXPECT_TRUE(list.shadow_casters[0].closed);
    EXPECT_FALSE(list.shadow_casters[1].closed);
    EXPECT_TRUE(list.shadow_casters[2].closed);
}

TEST_F(DrawListTest, RoundMeshesBatchByTheirSizeOnScreenAndInTheShadowMap) {
    // Detail 0 is the finest. At 530 px per metre the balls at 3, 10, 40 and 41 m are about 177,
    // 53, 13 and 13 px across, which gives details 0, 1, 2 and 2, so the last two share a batch.
    // The shadow map has one scale for every distance, so all four balls fall into one group
    // there. Boxes stay at detail 0 however far away they are.
    ViewInfo view;
    view.view_projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 1000.0f);
    view.pixels_per_metre = 530.0f;               // 612 px tall: 1 m at 10 m is 53 px
    view.shadow_texels_per_metre = 1024.0f / 48.0f;  // Medium: 1 m is 21 texels
    for (float z : {3.0f, 10.0f, 40.0f, 41.0f}) renderer("Ball", {0, 0, z}, PrimitiveMesh::sphere);
    for (float z : {3.0f, 40.0f}) renderer("Crate", {0, 0, z});
    // Called directly because the fixture's gather() passes neither the pixel nor the texel scale.
    build_draw_list(engine, view, list);
    struct Expected {
        PrimitiveMesh mesh;
        int detail;
        std::size_t count;
    };
    const Expected expected[] = {{PrimitiveMesh::sphere, 0, 1},
                                 {PrimitiveMesh::sphere, 1, 1},
                                 {PrimitiveMesh::sphere, 2, 2},
                                 {PrimitiveMesh::box, 0, 2}};
    ASSERT_EQ(list.opaque.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.opaque[i].mesh, expected[i].mesh) << i;
        EXPECT_EQ(list.opaque[i].detail, expected[i].detail) << i;
        EXPECT_EQ(list.opaque[i].instances.size(), expected[i].count) << i;
    }
    ASSERT_EQ(list.shadow_casters.size(), 2u) << "in the map every ball is 21 texels across";
    EXPECT_EQ(list.shadow_casters[0].detail, 2);
    EXPECT_EQ(list.shadow_casters[0].models.size(), 4u);
    EXPECT_EQ(list.shadow_casters[1].detail, 0);
}

TEST_F(DrawListTest, MirroredPlacementsAndSeeThroughMaterialsBatchApart) {
    renderer("Crate", {0, 0, 5});
    // A negative scale on one axis turns the triangles' winding round, so these instances need the
    // opposite culling and cannot share a draw with unmirrored ones.
    renderer("Mirrored crate", {0, 0, 6}).transform().set_local_scale({-1, 1, 1});
    renderer("Fence", {0, 0, 7}).material.cutoff = 0.5f;
    renderer("Floor", {0, 0, 8}, PrimitiveMesh::plane);
    renderer("Glass", {0, 0, 9}, PrimitiveMesh::box, BlendMode::alpha);
    gather();
    struct Expected {
        PrimitiveMesh mesh;
        bool mirrored, two_sided;
    };
    // In hierarchy order. The first three are all boxes and differ only in the way their faces are
    // culled.
    const Expected opaque[] = {{PrimitiveMesh::box, false, false},
                               {PrimitiveMesh::box, true, false},
                               {PrimitiveMesh::box, false, true},  // seen through its cut-outs
                               {PrimitiveMesh::plane, false, true}};
    ASSERT_EQ(list.opaque.size(), std::size(opaque));
    for (std::size_t i = 0; i < std::size(opaque); ++i) {
        EXPECT_EQ(list.opaque[i].mesh, opaque[i].mesh) << i;
        EXPECT_EQ(list.opaque[i].mirrored, opaque[i].mirrored) << i;
        EXPECT_EQ(list.opaque[i].two_sided, opaque[i].two_sided) << i;
    }
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_TRUE(list.transparent[0].two_sided) << "glass shows its far side through its near one";
    // The three groups are plain boxes, mirrored boxes and the plane. The fence's cutoff splits it
    // from the crate when drawn but gives it no shadow group of its own.
    ASSERT_EQ(list.shadow_casters.size(), 3u);
    EXPECT_FALSE(list.shadow_casters[0].mirrored);
    EXPECT_TRUE(list.shadow_casters[1].mirrored);
    EXPECT_EQ(list.shadow_casters[2].mesh, PrimitiveMesh::plane);
}

TEST_F(DrawListTest, BlendedBatchesAndTheirInstancesAreOrderedFarToNear) {
    renderer("Near glass", {0, 0, 2}, PrimitiveMesh::quad, BlendMode::alpha);
    renderer("Far glass", {0, 0, 20}, PrimitiveMesh::quad, BlendMode::alpha);
    renderer("Mid flash", {0, 0, 10}, PrimitiveMesh::sphere, BlendMode::additive);
    renderer("Wall", {0, 0, 30});
    gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 2u);
    // A blended batch is placed by its farthest instance: the quads reach 20, the sphere 10.
    // Sorting is by batch first, so the near quad at 2 is still drawn before the sphere at 10.
    EXPECT_EQ(list.transparent[0].mesh, PrimitiveMesh::quad) << "the quads reach farthest";
    EXPECT_FLOAT_EQ(list.transparent[0].instances[0].model[3].z, 20.0f);
    EXPECT_FLOAT_EQ(list.transparent[0].instances[1].model[3].z, 2.0f);
    EXPECT_EQ(list.transparent[1].blend, BlendMode::additive);
}

TEST_F(DrawListTest, AFlashingHighlighterTintsEveryRendererBelowIt) {
    MeshRenderer& body = renderer("Pickup", {0, 0, 5});
    // The lid is created after its parent but before the bystander and hangs below the pickup, so
    // the instances come out as body, lid, bystander. All three share one batch, since a tint is
    // carried by the instance and does not split batches.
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

    // The tint was never written into the material, so switching it off gives the plain white back
    // at the next gather.
    h.flash_off();
    gather();
    EXPECT_EQ(list.opaque.at(0).instances[0].colour, glm::vec4(1, 1, 1, 1));
}

TEST_F(DrawListTest, GlassDrawsSeeThroughThenCrackedThenOnlyItsShards) {
    MeshRenderer& pane = renderer("Window", {0, 1, 5});
    pane.transform().set_local_scale({2, 2, 0.05f});
    BreakableGlass& glass = pane.game_object().add<BreakableGlass>();
    // With crack_first set, the first request only cracks the pane and the second one shatters it,
    // which gives the three states checked below.
    glass.crack_first = true;
    glass.shard_count = 4;
    gather();
    // The renderer was made with an opaque material; the glass beside it is what moves it to the
    // transparent list.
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

/// The sizes a world matrix stretches a unit mesh to, along its own axes.
glm::vec3 drawn_size(const glm::mat4& model) {
    // The first three columns are the images of the unit axes, so their lengths are the sizes,
    // whatever the rotation.
    return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))};
}

/// A barrier's glass as levels build it: a 4 x 2.6 m pane, 5 cm thick, whose size is its box
/// collider (the object is not scaled), with a solid frame post beside it.
struct BarrierGlass {
    BreakableGlass* glass = nullptr;
    MeshRenderer* post = nullptr;
};

// Both variants place the pane alike; without own_renderer the glass has no MeshRenderer and must
// be drawn from its collider alone. The caller gets plain pointers into the world, which are valid
// until the world is cleared or the objects destroyed.
BarrierGlass barrier_glass(World& world, bool own_renderer) {
    GameObject& root = world.create("Barrier");
    root.transform().set_position({0, 0, 6});
    GameObject& pane = world.create("Pane", &root);
    pane.transform().set_local_position({0, 1.3f, 0});
    BoxCollider& box = pane.add<BoxCollider>();
    box.set_size({4, 2.6f, 0.05f});
    // The offset sets the collider's centre apart from the object's: 1.3 + 0.1 = 1.4 m up, so a
    // pane drawn at the object's position would show as 1.3.
    box.set_center({0, 0.1f, 0});
    BarrierGlass out;
    out.glass = &pane.add<BreakableGlass>();
    out.glass->crack_first = true;
    out.glass->shard_count = 12;
    if (own_renderer) {
        MeshRenderer& r = pane.add<MeshRenderer>();
        r.material.colour = {0.66f, 0.85f, 0.94f, 0.38f};
        r.material.blend = BlendMode::alpha;
    }
    GameObject& post = world.create("Frame Left", &root);
    post.transform().set_local_position({-2.05f, 1.3f, 0});
    post.transform().set_local_scale({0.1f, 2.6f, 0.12f});
    out.post = &post.add<MeshRenderer>();
    return out;
}

TEST_F(DrawListTest, APaneIsDrawnOverItsBoxColliderWhileItsFrameStaysSolid) {
    for (bool own_renderer : {true, false}) {
        SCOPED_TRACE(own_renderer ? "the pane's own renderer" : "no renderer of its own");
        // Takes away the first variant's barrier while the gatherer stays, so the second round
        // also shows that nothing of the old pane is remembered.
        world.clear();
        BarrierGlass barrier = barrier_glass(world, own_renderer);
        for (int request = 0; request < 2; ++request) {  // intact, then cracked
            gather();
            ASSERT_EQ(list.transparent.size(), 1u);
            ASSERT_EQ(list.transparent[0].instances.size(), 1u);
            const MeshInstance& pane = list.transparent[0].instances[0];
            glm::vec3 size = drawn_size(pane.model);
            EXPECT_NEAR(size.x, 4.0f, 1e-4f);
            EXPECT_NEAR(size.y, 2.6f, 1e-4f);
            EXPECT_NEAR(size.z, 0.05f, 1e-4f) << "as thin as the glass that stops shots";
            EXPECT_NEAR(pane.model[3].y, 1.4f, 1e-4f) << "centred on the collider";
            EXPECT_NEAR(pane.model[3].z, 6.0f, 1e-4f);
            EXPECT_LT(pane.colour.w, 0.7f) << "see-through";
            ASSERT_EQ(list.opaque.size(), 1u) << "the frame beside the pane is no glass";
            EXPECT_EQ(list.opaque[0].instances[0].model, barrier.post->transform().local_to_world());
            // Coming after the checks, this cracks the pane for the second pass. The request at
            // the end of the second pass shatters it, but no gather follows before the world is
            // cleared or the test ends.
            barrier.glass->request_break();
        }
    }
}

TEST_F(DrawListTest, ShardsAreThinSeeThroughPiecesInThePanesColour) {
    BarrierGlass barrier = barrier_glass(world, true);
    // Two requests, because barrier_glass sets crack_first: one cracks the pane, the next breaks
    // it.
    barrier.glass->request_break();
    barrier.glass->request_break();
    gather();
    ASSERT_EQ(list.transparent.size(), 1u);
    const auto& shards = list.transparent[0].instances;
    ASSERT_EQ(shards.size(), 12u) << "the pane is gone, its twelve shards remain";
    glm::vec3 expected = barrier.glass->shard_size();
    // The twelve shards form a grid of 4 by 3 over the 4 x 2.6 m pane, so a cell is 1 m by about
    // 0.867 m, and shard_fill is the part of a cell that a shard covers.
    EXPECT_NEAR(expected.x, 4.0f / 4 * BreakableGlass::shard_fill, 1e-4f) << "four columns";
    EXPECT_NEAR(expected.y, 2.6f / 3 * BreakableGlass::shard_fill, 1e-4f) << "three rows";
    for (const MeshInstance& shard : shards) {
        glm::vec3 size = drawn_size(shard.model);
        EXPECT_NEAR(size.x, expected.x, 1e-4f);
        EXPECT_NEAR(size.y, expected.y, 1e-4f);
        EXPECT_NEAR(size.z, 0.05f, 1e-4f) << "a shard is as thin as its pane";
        EXPECT_GT(shard.colour.w, 0.0f);
        EXPECT_LE(shard.colour.w, 0.5f) << "see-through";
        // 0.66 is the red that barrier_glass gave the pane's own material.
        EXPECT_FLOAT_EQ(shard.colour.x, 0.66f) << "tinted as the pane";
    }
    EXPECT_EQ(list.opaque.size(), 1u) << "the frame stays";
}

TEST_F(DrawListTest, ParticleDensityThinsWhatIsDrawnAndBlendsBatchApart) {
    register_effects_types(engine.types());
    auto system = [&](BlendMode blend) -> ParticleSystem& {
        GameObject& o = world.create("Sparks");
        ParticleSystem& ps = o.add<ParticleSystem>();
        // Stopped before emit(), so the ten particles asked for are the only ones the counts below
        // have to reckon with.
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
    // The two additive systems merge into one batch of 20, and the alpha system has its own batch
    // of 10. At density 0.4 the first keeps 20 x 0.4 = 8.
    EXPECT_EQ(list.particles[0].particles.size(), 20u);
    EXPECT_EQ(list.particles[1].particles.size(), 10u);
    gather(0.4f);
    EXPECT_EQ(list.particles[0].particles.size(), 8u);
    gather(0.0f);
    // At density 0 there are no batches at all, rather than batches without particles.
    EXPECT_TRUE(list.particles.empty());
}

TEST_F(DrawListTest, TheBrightestDirectionalLightIsTheSunAndLocalLightsAreTheNearest) {
    light(LightType::directional, {}, 0.5f);
    Light& bright = light(LightType::directional, {}, 2.0f);
    bright.shadows = true;
    // These stand at z 100 down to 89, the farthest created first, so creation order cannot pass
    // for order by distance.
    for (int i = 0; i < 12; ++i) light(LightType::point, {0, 0, 100.0f - static_cast<float>(i)});
    Light& spot = light(LightType::spot, {0, 0, 1});
    spot.spot_angle = 60.0f;
    // Would be second nearest, at 2 m, if a disabled light were counted.
    light(LightType::point, {0, 0, 2}).set_enabled(false);
    gather();
    EXPECT_TRUE(list.sun.on);
    EXPECT_TRUE(list.sun.shadows);
    // The colour already includes the intensity: white times 2. The weaker directional light,
    // created first, does not become the sun.
    EXPECT_FLOAT_EQ(list.sun.colour.x, 2.0f);
    // Thirteen local lights are enabled, so the list is full at its cap and the farthest are
    // dropped.
    ASSERT_EQ(list.lights.size(), static_cast<std::size_t>(max_point_lights));
    EXPECT_FLOAT_EQ(list.lights[0].position.z, 1.0f) << "the spot is nearest";
    // The outer cone is stored as the cosine of half the spot angle: 60 degrees gives cos 30.
    EXPECT_NEAR(list.lights[0].cos_outer, std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_FLOAT_EQ(list.lights[1].position.z, 89.0f);
    // No cosine is as low as -2, so a cone test against it cannot cut anything off.
    EXPECT_EQ(list.lights[1].cos_outer, -2.0f) << "point lights have no cone";
}

TEST_F(DrawListTest, TrailsBecomeRibbonsOfTwoTrianglesPerSegment) {
    GameObject& o = world.create("Tracer");
    TrailRenderer& trail = o.add<TrailRenderer>();
    // With no minimum distance between points, spacing cannot keep any of the four records from
    // adding one.
    trail.min_vertex_distance = 0.0f;
    for (int i = 0; i < 4; ++i) {
        o.transform().set_position({static_cast<float>(i), 0, 5});
        trail.record(0.01f);
    }
    gather();
    // The list holds vertices: four points make three segments, each of two triangles with three
    // vertices, so 18.
    EXPECT_EQ(list.trail_triangles.size(), 3u * 6u);
}

/// Every opaque instance's z, batch after batch: what is drawn, in the order it is drawn.
std::vector<float> opaque_z(const DrawList& list) {
    std::vector<float> z;
    for (const MeshBatch& batch : list.opaque)
        for (const MeshInstance& i : batch.instances) z.push_back(i.model[3].z);
    return z;
}

TEST_F(DrawListTest, RenderersSwitchedAtRunTimeAreDrawnExactlyWhileActiveAndEnabled) {
    GameObject& group = world.create("Group");
    MeshRenderer& part = renderer("Part", {0, 0, 5});
    // The group was created first, so once the part hangs below it, the part comes before Other in
    // the hierarchy. This gives the order 5, 6.
    part.game_object().transform().set_parent(&group.transform());
    renderer("Other", {0, 0, 6});
    struct Switch {
        const char* what;
        std::function<void(bool)> set;
    };
    // Three switches at different heights, each able to hide the same renderer. Each is turned
    // back on before the next is tried, so every round starts with both renderers drawn.
    const Switch switches[] = {
        {"the renderer enabled", [&](bool on) { part.set_enabled(on); }},
        {"its object active", [&](bool on) { part.game_object().set_active(on); }},
        {"its parent active", [&](bool on) { group.set_active(on); }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.what);
        gather();
        EXPECT_EQ(opaque_z(list), (std::vector<float>{5, 6}));
        s.set(false);
        gather();
        EXPECT_EQ(opaque_z(list), (std::vector<float>{6}));
        s.set(true);
        gather();
        EXPECT_EQ(opaque_z(list), (std::vector<float>{5, 6})) << "back in its place in the hierarchy";
    }

    // Destruction is completed by end_of_frame(), but the gather in between must already leave the
    // renderer out.
    world.destroy(part);
    gather();
    EXPECT_EQ(opaque_z(list), (std::vector<float>{6})) << "a renderer being destroyed is not drawn";
    world.end_of_frame();
    // Destroys the parent of an object whose renderer is already gone; the gatherer has to get
    // over both and still take in renderers made afterwards.
    world.destroy(group);
    world.end_of_frame();
    gather();
    EXPECT_EQ(opaque_z(list), (std::vector<float>{6}));
    renderer("Late", {0, 0, 7});
    gather();
    EXPECT_EQ(opaque_z(list), (std::vector<float>{6, 7})) << "a renderer made later is drawn";
}

TEST_F(DrawListTest, ReparentedRenderersDrawInTheirNewHierarchyOrder) {
    MeshRenderer& ball = renderer("Ball", {0, 0, 5}, PrimitiveMesh::sphere);
    MeshRenderer& crate = renderer("Crate", {0, 0, 6});
    renderer("Crate 2", {0, 0, 7});
    gather();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].mesh, PrimitiveMesh::sphere);
    EXPECT_EQ(opaque_z(list), (std::vector<float>{5, 6, 7}));

    // Both moves happen without a gather between them, so the gatherer has to arrive at the final
    // order and not just follow single steps. Re-parenting keeps world positions: the ball still
    // shows at 5 although its parent stands at 6.
    ball.transform().set_parent(&crate.transform());  // now between the crates
    crate.transform().set_parent(nullptr);            // a root again: moved to the end
    gather();
    ASSERT_EQ(list.opaque.size(), 2u);
    // The batches swap places, because the first renderer met in the new order is a box.
    EXPECT_EQ(list.opaque[0].mesh, PrimitiveMesh::box);
    EXPECT_EQ(opaque_z(list), (std::vector<float>{7, 6, 5})) << "Crate 2, then Crate and the ball under it";
}

/// Gathers and returns the instance drawn at `z`, and whether it was among the transparent.
struct Drawn {
    const MeshInstance* instance = nullptr;
    bool transparent = false;
};
// The exact comparison works because the tests place things at whole numbers. Opaque batches are
// searched first and the first match wins, so each z should be used once. The instance is null
// when nothing is drawn there, and it points into the list, so it must not be kept past the next
// gather.
Drawn drawn_at(const DrawList& list, float z) {
    for (const auto* batches : {&list.opaque, &list.transparent})
        for (const MeshBatch& batch : *batches)
            for (const MeshInstance& i : batch.instances)
                if (i.model[3].z == z) return {&i, batches == &list.transparent};
    return {};
}

TEST_F(DrawListTest, AdjustersChangeExactlyTheRenderersUnderThemAsTheHierarchyChanges) {
    GameObject& pickup = world.create("Pickup");
    // The highlighters are nested, red on the pickup and green on its lid, to show which one
    // decides for a renderer below both.
    Highlighter& red_light = pickup.add<Highlighter>();
    red_light.start_colour = {1, 0, 0, 1};
    red_light.frequency = 0.0f;
    GameObject& lid = world.create("Lid", &pickup);
    Highlighter& green_light = lid.add<Highlighter>();
    green_light.start_colour = {0, 1, 0, 1};
    green_light.frequency = 0.0f;
    MeshRenderer& body = renderer("Body", {0, 0, 5});
    body.transform().set_parent(&pickup.transform());
    MeshRenderer& knob = renderer("Knob", {0, 0, 6});  // made after the highlighters
    knob.transform().set_parent(&lid.transform());
    MeshRenderer& bystander = renderer("Bystander", {0, 0, 7});
    GameObject& window = world.create("Window");
    // Without a renderer or a collider the pane still draws a box of its own, which the instance
    // count further down includes.
    window.add<BreakableGlass>();
    MeshRenderer& sticker = renderer("Sticker", {0, 0, 8});

    gather();
    EXPECT_EQ(drawn_at(list, 5).instance->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(drawn_at(list, 6).instance->colour, glm::vec4(0, 1, 0, 1)) << "the nearest highlighter wins";
    EXPECT_EQ(drawn_at(list, 7).instance->colour, glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(drawn_at(list, 8).transparent);

    // The renderers move while the adjusters stay as they are, so which adjuster applies must
    // follow the new parents and not be settled when a renderer is created.
    bystander.transform().set_parent(&pickup.transform());
    knob.transform().set_parent(nullptr);
    sticker.transform().set_parent(&window.transform());
    gather();
    EXPECT_EQ(drawn_at(list, 7).instance->colour, glm::vec4(1, 0, 0, 1)) << "moved under the highlighter";
    EXPECT_EQ(drawn_at(list, 6).instance->colour, glm::vec4(1, 1, 1, 1)) << "moved out from under both";
    Drawn glass = drawn_at(list, 8);
    ASSERT_NE(glass.instance, nullptr) << "a child of the pane keeps its own matrix";
    EXPECT_TRUE(glass.transparent);
    EXPECT_LE(glass.instance->colour.w, 0.35f);
    EXPECT_EQ(list.transparent.size(), 1u) << "the pane with no renderer of its own draws its box";
    // The pane's own box and the sticker, which takes on the glass look but stays where it was.
    EXPECT_EQ(list.transparent[0].instances.size(), 2u);

    // Switching an adjuster off must release everything below it, including the bystander that was
    // moved in later.
    red_light.set_enabled(false);
    window.get<BreakableGlass>()->set_enabled(false);
    gather();
    EXPECT_EQ(drawn_at(list, 5).instance->colour, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(drawn_at(list, 7).instance->colour, glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(drawn_at(list, 8).transparent) << "a switched-off pane is no glass";
    EXPECT_TRUE(list.transparent.empty());
}

/// An adjuster the renderer has never heard of: draws the renderers on its own object as a
/// stretched box, hides those below, and adds a glowing sphere of its own.
class Hologram : public RenderAdjuster {
public:
    void adjust_rendering(RenderAdjustment& a) const override {
        glm::mat4 stretched = transform().local_to_world();
        // Scales only the x column, so the unit box becomes 3 m wide and keeps its height and
        // depth.
        stretched[0] *= 3.0f;
        a.own_model = stretched;
        a.meshes.push_back({PrimitiveMesh::sphere, plain_glass_material(), glm::mat4(1.0f)});
    }
};

class Cloak : public RenderAdjuster {
public:
    // Leaves every other part of the adjustment alone, so the hidden look by itself must drop the
    // beam.
    void adjust_rendering(RenderAdjustment& a) const override { a.glass = GlassLook::hidden; }
};

TEST_F(DrawListTest, AnyRenderAdjusterIsHeardThroughTheContract) {
    MeshRenderer& base = renderer("Projector", {0, 0, 5});
    base.game_object().add<Hologram>();
    GameObject& beam = world.create("Beam", &base.game_object());
    beam.add<MeshRenderer>();
    beam.add<Cloak>();
    gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.opaque[0].instances.size(), 1u) << "the cloaked beam is not drawn";
    EXPECT_NEAR(drawn_size(list.opaque[0].instances[0].model).x, 3.0f, 1e-5f) << "its own matrix";
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].mesh, PrimitiveMesh::sphere);
    // The projector still casts its shadow although its matrix was replaced. The sphere would need
    // a group of its own, so a single group shows that it casts none.
    ASSERT_EQ(list.shadow_casters.size(), 1u) << "only the glass look takes shadows away";
}

TEST_F(DrawListTest, EachShatteredPaneDrawsItsOwnLiveShardsOnce) {
    // Barriers from one template give their panes one name.
    BreakableGlass& left = renderer("Pane", {-2, 1, 5}).game_object().add<BreakableGlass>();
    BreakableGlass& right = renderer("Pane", {2, 1, 5}).game_object().add<BreakableGlass>();
    left.shard_count = 4;
    right.shard_count = 6;
    // One request is enough here, as crack_first is not set on these panes.
    left.request_break();
    gather();
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].instances.size(), 1u + 4u) << "the right pane, and the left one's shards";

    right.request_break();
    gather();
    ASSERT_EQ(list.transparent.size(), 1u);
    // With no pane left, the batch holds shards only, 4 + 6 = 10; finding shards by the shared
    // pane name would mix the two sets up or count them twice.
    EXPECT_EQ(list.transparent[0].instances.size(), 4u + 6u) << "every shard once";

    ASSERT_EQ(right.shards().size(), 6u);
    // Of the right pane's six shards one is switched off and one destroyed, which leaves 4. The
    // renamed one must still count, so shards belong to their pane by reference and not by name.
    right.shards()[0]->set_active(false);
    right.shards()[1]->set_name("Renamed");
    world.destroy(*right.shards()[2]);
    world.end_of_frame();
    gather();
    EXPECT_EQ(list.transparent.at(0).instances.size(), 4u + 4u) << "the renamed shard is still the pane's";
}

TEST_F(DrawListTest, GatheringLooksOnlyAtWhatIsDrawn) {
    renderer("Crate", {0, 0, 5});
    renderer("Crate", {0, 0, 6}).game_object().add<Highlighter>();
    light(LightType::point, {0, 0, 2});
    gather();
    // A measure of work done that does not depend on the machine's speed, unlike a timing.
    const std::size_t visits = gatherer.last_visit_count();
    EXPECT_EQ(visits, 2u + 1u + 1u + 1u) << "two renderers, the highlighter and the one under it, a light";
    const std::vector<float> drawn = opaque_z(list);

    // A big scene around them that draws nothing: bare objects, objects with behaviours of
    // other kinds, and renderers on inactive objects.
    for (int i = 0; i < 200; ++i) {
        GameObject& group = world.create("Props");
        for (int k = 0; k < 9; ++k) world.create("Prop", &group).add<BoxCollider>();
        GameObject& hidden = world.create("Hidden", &group);
        hidden.add<MeshRenderer>();
        hidden.set_active(false);
    }
    gather();
    EXPECT_EQ(gatherer.last_visit_count(), visits);
    EXPECT_EQ(opaque_z(list), drawn);
}

TEST_F(DrawListTest, AGathererMadeLaterTakesInTheSceneAsItIs) {
    renderer("Wall", {0, 0, 9});
    renderer("Glass", {0, 0, 4}, PrimitiveMesh::quad, BlendMode::alpha);
    renderer("Off", {0, 0, 3}).set_enabled(false);
    light(LightType::directional, {});
    gather();
    DrawList once;
    // Starts from a finished scene without the fixture's gatherer, which saw each object arrive.
    // Both ways must give the same list, with the disabled renderer left out.
    build_draw_list(engine, ViewInfo{glm::vec3(0.0f), glm::mat4(1.0f), 1.0f}, once);
    EXPECT_EQ(opaque_z(once), opaque_z(list));
    ASSERT_EQ(once.transparent.size(), 1u);
    EXPECT_EQ(once.transparent[0].instances.size(), 1u);
    EXPECT_TRUE(once.sun.on);
}

TEST_F(DrawListTest, SceneSettingsComeFromTheFirstActiveEnabledSceneLighting) {
    // The tests below compare addresses, so the gatherer must hand out the component's own
    // settings and not a copy. No gather() is needed between the changes, as each call finds the
    // current choice.
    RenderSettings& class_wide = engine.shared<RenderSettings>();
    EXPECT_EQ(&gatherer.render_settings(), &class_wide) << "no SceneLighting";
    SceneLighting& off = world.create("Lighting A").add<SceneLighting>();
    off.set_enabled(false);
    SceneLighting& on = world.create("Lighting B").add<SceneLighting>();
    EXPECT_EQ(&gatherer.render_settings(), &on.settings) << "the first one is switched off";
    off.set_enabled(true);
    // With both enabled, the first in the hierarchy wins, even though the other was in use a
    // moment before.
    EXPECT_EQ(&gatherer.render_settings(), &off.settings);
    // One is ruled out by its object and the other by its own switch, and with none left the
    // shared settings apply again.
    off.game_object().set_active(false);
    on.set_enabled(false);
    EXPECT_EQ(&gatherer.render_settings(), &class_wide);
}

}  // namespace
}  // namespace rg
