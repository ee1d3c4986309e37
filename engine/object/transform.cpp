/*
 * Places an object in space and in the hierarchy. Setters write only the local position, rotation
 * and scale and mark the subtree dirty; world getters recompute on demand, pulling the parent's
 * world values first and caching the result. World setters turn their argument into the parent's
 * space and go through the local setters. Parent and child links live in the game object, so the
 * hierarchy methods reach into it, and into the world when the object belongs to one.
 */
#include "engine/object/transform.hpp"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"

namespace rg {

// The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
// to_euler_degrees inverts exactly this product, so the two must change together.
glm::quat euler_degrees(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Must follow the addition: a tiny negative such as -1e-9 plus 360 rounds to 360 in float,
    // which would leave the [0, 360) range.
    if (a >= 360.0f - 1e-4f) a = 0.0f;  // 359.99999 from rounding reads as 0
    return a;
}
}  // namespace

// Pitch comes from asin and so lies within 90 degrees of level; steeper input returns as an equal
// rotation with other numbers. For example {120, 0, 0} reads back as {60, 180, 180}.
glm::vec3 to_euler_degrees(const glm::quat& q) {
    // R = Ry * Rx * Rz; see euler_degrees. m[c][r] is glm's column-major element.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float r12 = m[2][1];  // row 1, column 2 = -sin(x)
    float sx = -r12;
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float x = std::asin(sx);
    float y, z;
    // False within about a quarter of a degree of vertical, where cos(x) is so near 0 that both
    // atan2 calls below would work on noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // r02 = sy*cx, r22 = cy*cx
        z = std::atan2(m[0][1], m[1][1]);  // r10 = cx*sz, r11 = cx*cz
    } else {
        // Looking straight up or down: roll and yaw are the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

// The transform is a member of its game object and lives exactly as long, so it shares the
// object's token.
LifeToken* Transform::life_token() const { return owner_->life_token(); }

void Transform::set_local_rotation(const glm::quat& q) {
    // Normalising here keeps rounding drift from building up over repeated rotate calls.
    local_rotation_ = glm::normalize(q);
    mark_dirty();
}
void Transform::set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    mark_dirty();
}

// Relies on mark_dirty stopping at nodes that are already dirty. That is sound because recompute
// cleans the parent before the node, so a clean node never sits below a dirty one.
void Transform::mark_subtree_dirty() const {
    dirty_ = true;
    for (const auto& child : owner_->children_) child->transform_.mark_dirty();
}

// The local matrix scales first, then rotates, then moves. Calling the parent's getters recomputes
// dirty ancestors recursively up to the root.
void Transform::recompute() const {
    const Transform* p = parent();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                      glm::scale(glm::mat4(1.0f), local_scale_);
    if (p) {
        world_matrix_ = p->local_to_world() * local;
        // Rotation is cached apart from the matrix, since scale is mixed into the matrix columns
        // and would spoil a rotation read from them.
        world_rotation_ = glm::normalize(p->rotation() * local_rotation_);
        world_scale_ = p->lossy_scale() * local_scale_;
    } else {
        world_matrix_ = local;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::local_to_world() const {
    if (dirty_) recompute();
    return world_matrix_;
}
glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

glm::vec3 Transform::position() const { return glm::vec3(local_to_world()[3]); }
glm::quat Transform::rotation() const {
    if (dirty_) recompute();
    return world_rotation_;
}
glm::vec3 Transform::lossy_scale() const {
    if (dirty_) recompute();
    return world_scale_;
}

glm::vec3 Transform::transform_point(const glm::vec3& p) const { return glm::vec3(local_to_world() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(world_to_local() * glm::vec4(p, 1.0f));
}

void Transform::set_position(const glm::vec3& p) {
    const Transform* parent_t = parent();
    set_local_position(parent_t ? parent_t->inverse_transform_point(p) : p);
}

void Transform::set_rotation(const glm::quat& q) {
    const Transform* parent_t = parent();
    // Solves parent * local = q for local: under a parent at yaw 90, a wanted world yaw of 120 is
    // stored as a local yaw of 30.
    set_local_rotation(parent_t ? glm::inverse(parent_t->rotation()) * q : q);
}

void Transform::set_position_and_rotation(const glm::vec3& p, const glm::quat& q) {
    set_position(p);
    set_rotation(q);
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    float len = glm::length(dir);
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (len < 1e-6f) return;
    dir /= len;
    glm::vec3 up = world_up;
    // Looking along world_up would make the cross product below vanish; with the default up, +Z
    // takes its place.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 true_up = glm::cross(dir, right);
    glm::mat3 basis(right, true_up, dir);  // columns: x, y, z axes of the object
    set_rotation(glm::quat_cast(basis));
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }
std::size_t Transform::child_count() const { return owner_->children_.size(); }
Transform& Transform::child(std::size_t index) const { return owner_->children_[index]->transform_; }

// Walks one name per step. Empty steps stay on the same node, so "A//B" equals "A/B"; a path with
// no names at all, such as "" or "/", gives nullptr and not this transform.
Transform* Transform::find(std::string_view path) const {
    const GameObject* node = owner_;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const GameObject* next = step.empty() ? node : node->find_child(step);
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return node == owner_ && path.empty() ? nullptr : &const_cast<GameObject*>(node)->transform_;
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    GameObject* np = new_parent ? &new_parent->game_object() : nullptr;
    assert((!np || !np->transform().is_child_of(*this)) && "cannot parent an object under itself");
    // Repeats the test for builds where assert is compiled out: a cycle would make every walk up
    // the parents endless.
    if (np && (np == owner_ || np->transform().is_child_of(*this))) return;
    // The world values must be read before the links change, as they depend on the old parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossy_scale();
    if (World* w = owner_->world_) {
        w->link(*owner_, np, np ? np->children_.size() : w->root_count());
    } else {
        // Detached trees (prototypes, trees being built) re-parent among their own nodes; a
        // detached root is owned by whoever holds it, so it cannot be moved from here.
        GameObject* old = owner_->parent_;
        assert(old && np && "a detached root is moved with GameObject::add_child or World::adopt");
        if (!old || !np) return;
        for (auto it = old->children_.begin(); it != old->children_.end(); ++it)
            if (it->get() == owner_) {
                // Held in `self` while the old slot is erased, so the object survives the move.
                // The erase invalidates the iterator, hence the break.
                std::unique_ptr<GameObject> self = std::move(*it);
                old->children_.erase(it);
                owner_->parent_ = np;
                GameObject::insert_sibling(np->children_, np->children_.size(), std::move(self));
                break;
            }
    }
    dirty_ = false;  // force the subtree walk even if this node was dirty
    mark_dirty();
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        const Transform* p = parent();
        glm::vec3 ps = p ? p->lossy_scale() : glm::vec3(1.0f);
        // Divides the parent's scale out: world 2 under a parent of 4 becomes local 0.5. An axis
        // where the parent's scale is 0 keeps the old world value and avoids dividing by zero.
        set_local_scale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
}

Transform& Transform::root() const {
    const GameObject* o = owner_;
    while (o->parent_) o = o->parent_;
    return const_cast<GameObject*>(o)->transform_;
}

// Starts at the object itself, so a transform counts as a child of itself; set_parent relies on
// this to refuse parenting to self.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const GameObject* o = owner_; o; o = o->parent_)
        if (o == &ancestor.game_object()) return true;
    return false;
}

std::size_t Transform::sibling_index() const {
    if (GameObject* p = owner_->parent_) {
        for (std::size_t i = 0; i < p->children_.size(); ++i)
            if (p->children_[i].get() == owner_) return i;
    }
    if (World* w = owner_->world_) return w->index_among_siblings(*owner_);
    return 0;
}

}  // namespace rg
