/*
 * Takes a pane from intact, through an optional cracked state, to shattered, and reports its look
 * to rendering in each. Breaking removes the pane's colliders and fills its box with a grid of
 * separate shard objects that expire on their own. shard_size_ and shards_ link the two halves:
 * spawning sets them, and adjust_rendering draws from them. The state changes before listeners
 * run, so a listener that asks for another break meets the new state.
 */
#include "engine/services/breakable_glass.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"

namespace rg {

namespace {

// Shards thinner or narrower than this would tunnel and jitter in the simulation.
constexpr float min_shard_extent = 0.02f;

constexpr float shard_alpha = 0.5f;

// Each shard's roll in the pane's plane, taken in turn, as a share of the largest roll at which
// rolled neighbours still clear each other (see max_shard_roll).
constexpr float shard_roll_shares[] = {-0.6f, 0.3f, 0.7f, -0.25f, 0.5f, -0.7f, 0.15f};

/// Radians: a piece filling `shard_fill` of a `width` × `height` cell, rolled this far or less,
/// stays inside its cell.
float max_shard_roll(float width, float height) {
    // A piece rolled by angle a needs fill * (width * cos a + height * sin a) of width. Taking cos
    // a as 1 gives sin a <= (1 - fill) / fill * width / height, and the same with the sides
    // swapped, so the smaller ratio decides. If fill were 0.8, a 2 by 1 cell would give 0.25 * 0.5
    // = 0.125, about 0.125 radians. The cap at 1 keeps asin in its domain.
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    float room = (1.0f - BreakableGlass::shard_fill) / BreakableGlass::shard_fill * std::min(width / height, height / width);
    return std::asin(std::min(room, 1.0f));
}

/// A slow tumble (radians per second, in the shard's frame) that differs from shard to shard,
/// so the pieces turn apart as they fall instead of dropping as one sheet.
glm::vec3 shard_tumble(int i) {
    float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    // Shard 0 gets (1, -0.9, 0) and shard 1 gets (-1.5, -0.3, 0). The remainders by 2, 3 and 4
    // make the pattern repeat after 12 shards.
    return {sign * (1.0f + 0.5f * static_cast<float>(i % 3)), 0.6f * (static_cast<float>(i % 4) - 1.5f), 0.0f};
}

}  // namespace

void BreakableGlass::request_break() { request_break(transform().position()); }

void BreakableGlass::request_break(glm::vec3 point, glm::vec3 force) {
    switch (state_) {
        case GlassState::intact:
            // The call that cracks the pane does not use its point and force; only the call that
            // shatters it passes them on.
            if (crack_first) {
                state_ = GlassState::cracked;
                raise(cracked_listeners_);
            } else {
                shatter(point, force);
            }
            break;
        case GlassState::cracked:
            shatter(point, force);
            break;
        case GlassState::shattered:
            break;
    }
}

void BreakableGlass::raise(const std::vector<Listener>& listeners) {
    // A copy, so a listener may add or remove listeners while they are being called.
    auto copy = listeners;
    for (auto& listener : copy) listener();
}

BreakableGlass::Box BreakableGlass::pane_box() const {
    // Without a BoxCollider the default Box is used. shatter removes the collider, so code that
    // needs the real box must read it before then.
    if (const auto* box = game_object().get<BoxCollider>()) return {box->center(), box->size()};
    return {};
}

void BreakableGlass::adjust_rendering(RenderAdjustment& adjustment) const {
    const MeshRenderer* own = game_object().get<MeshRenderer>();
    // A unit box stretched over the pane's box, in the world.
    Box box = pane_box();
    glm::mat4 box_model = transform().local_to_world();
    // The centre is moved into place while the axes are still unscaled, since it is given in the
    // object's own units. Scaling the columns first would multiply the offset by the box size as
    // well.
    box_model[3] = box_model * glm::vec4(box.centre, 1.0f);
    box_model[0] *= box.size.x;
    box_model[1] *= box.size.y;
    box_model[2] *= box.size.z;

    adjustment.own_model = box_model;
    switch (state_) {
        case GlassState::intact: adjustment.glass = GlassLook::clear; break;
        case GlassState::cracked: adjustment.glass = GlassLook::cracked; break;
        case GlassState::shattered: adjustment.glass = GlassLook::hidden; break;
    }
    if (state_ != GlassState::shattered) {
        // A pane without its own renderer supplies a box to draw.
        if (!own) adjustment.meshes.push_back({PrimitiveMesh::box, as_glass(plain_glass_material(), adjustment.glass), box_model});
        return;
    }
    // spawn_shards returns before setting the size when there is no world or no shards are wanted.
    if (shard_size_.x <= 0.0f || shard_size_.y <= 0.0f || shard_size_.z <= 0.0f) return;
    Material look = plain_glass_material();
    // The shards take the tint of the pane's own material but not its alpha, which is replaced
    // below.
    if (own) look.colour = {own->material.colour.r, own->material.colour.g, own->material.colour.b, 1.0f};
    look.colour.a = shard_alpha;
    for (const Ref<GameObject>& ref : shards_) {
        const GameObject* shard = ref.get();
        // Entries stay in shards_ after their shards expire, so each reference is checked on every
        // call.
        if (!shard || !shard->active_in_hierarchy() || shard->destroy_pending()) continue;
        glm::mat4 model = shard->transform().local_to_world();
        // The shard objects carry position and rotation only, so the size is put into the matrix
        // here. It is the same size their colliders get.
        model[0] *= shard_size_.x;
        model[1] *= shard_size_.y;
        model[2] *= shard_size_.z;
        adjustment.meshes.push_back({PrimitiveMesh::box, look, model});
    }
}

void BreakableGlass::shatter(glm::vec3 point, glm::vec3 force) {
    state_ = GlassState::shattered;
    Box box = pane_box();  // read before the colliders go
    remove_colliders();
    spawn_shards(box, point, force);
    // Listeners run last, when the pane's colliders are already disabled and the shards exist.
    raise(shattered_listeners_);
}

void BreakableGlass::remove_colliders() {
    World* world = game_object().world();
    for (Collider* collider : game_object().get_all_in_children<Collider>(true)) {
        collider->set_enabled(false);  // leaves the physics world now, not at the end of the frame
        if (world) world->destroy(*collider);
    }
}

void BreakableGlass::spawn_shards(const Box& box, glm::vec3 point, glm::vec3 force) {
    World* world = game_object().world();
    if (!world || shard_count <= 0) return;
    bool with_physics = engine().system<PhysicsWorld>() != nullptr;

    glm::vec3 scale = transform().lossy_scale();
    // A near-square grid with rounded-up rows: 10 shards give ceil(3.16) = 4 columns and (10 + 3)
    // / 4 = 3 rows. The last row then holds two shards and leaves two cells empty.
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(shard_count)))));
    int rows = (shard_count + columns - 1) / columns;
    // Cell sizes are in world units; fabs keeps them positive under a mirrored scale.
    glm::vec2 cell{std::fabs(box.size.x * scale.x) / columns, std::fabs(box.size.y * scale.y) / rows};
    // Width and height are shrunk by shard_fill to leave room for the roll, while depth keeps the
    // pane's full thickness.
    shard_size_ = {std::max(cell.x * shard_fill, min_shard_extent), std::max(cell.y * shard_fill, min_shard_extent),
                   std::max(std::fabs(box.size.z * scale.z), min_shard_extent)};
    float roll_limit = max_shard_roll(cell.x, cell.y);
    float push = glm::length(force);
    // A zero force must not be divided by its length; it gives no direction and, below, no
    // impulse.
    glm::vec3 push_direction = push > 0.0f ? force / push : glm::vec3(0.0f);

    for (int i = 0; i < shard_count; ++i) {
        int column = i % columns;
        int row = i / columns;
        // The centre of the cell in the pane's own frame, left unscaled because transform_point
        // applies the scale. With a box 2 wide and 4 columns, column 0 lies at 2 * (0.125 - 0.5) =
        // -0.75 and column 3 at +0.75.
        glm::vec3 local = box.centre + glm::vec3(box.size.x * ((column + 0.5f) / columns - 0.5f),
                                                 box.size.y * ((row + 0.5f) / rows - 0.5f), 0.0f);
        GameObject& shard = world->create(game_object().name() + " Shard " + std::to_string(i));
        shards_.emplace_back(&shard);
        shard.set_layer(shard_layer);
        float share = shard_roll_shares[static_cast<std::size_t>(i) % std::size(shard_roll_shares)];
        glm::quat roll = glm::angleAxis(share * roll_limit, glm::vec3(0.0f, 0.0f, 1.0f));
        // The roll is multiplied on the right, so it turns the shard about the pane's own z axis,
        // whichever way the pane faces.
        shard.transform().set_position_and_rotation(transform().transform_point(local), transform().rotation() * roll);
        if (with_physics) {
            shard.add<BoxCollider>().set_size(shard_size_);
            auto& body = shard.add<RigidBody>();
            body.set_mass(shard_mass);
            // shard_tumble is in the shard's frame, so the rotation turns it into world axes.
            body.set_angular_velocity(shard.transform().rotation() * shard_tumble(i));
            if (push > 0.0f) {
                // The impulse points halfway between the push and the line from the hit point to
                // the shard, and its strength is the full push for each shard. A force of (0, 0,
                // 10) on a shard lying along +x gives about (7.07, 0, 7.07). A shard at the hit
                // point, or one where the two directions cancel, takes the push direction alone.
                glm::vec3 away = shard.transform().position() - point;
                float distance = glm::length(away);
                glm::vec3 direction = push_direction + (distance > 1e-5f ? away / distance : glm::vec3(0.0f));
                float length = glm::length(direction);
                body.add_force(push * (length > 1e-5f ? direction / length : push_direction), ForceMode::impulse);
            }
        }
        // Scheduled at spawn, so shards go away even without physics. A negative lifetime counts
        // as 0.
        world->destroy(shard, std::max(shard_lifetime, 0.0f));
    }
}

void BreakableGlass::describe(TypeBuilder<BreakableGlass>& t) {
    t.field("crack_first", &BreakableGlass::crack_first);
    // Zero is allowed: the pane then vanishes without leaving shards.
    t.field("shard_count", &BreakableGlass::shard_count).min(0);
    t.field("shard_lifetime", &BreakableGlass::shard_lifetime).units("seconds").min(0);
    t.field("shard_mass", &BreakableGlass::shard_mass).units("kilograms").min(0.0001);
    t.field("shard_layer", &BreakableGlass::shard_layer).range(0, 31);
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    t.method("Break", static_cast<void (BreakableGlass::*)()>(&BreakableGlass::request_break));
}

}  // namespace rg
