/*
 * Turns a collider's shape description and world scale into a Bullet shape. Boxes, spheres and
 * capsules are self-contained and get their scale through their dimensions. A mesh has the scale
 * baked into its vertices and keeps reading buffers stored in the holder, so the holder's mesh
 * data must outlive the shape. A null result means there is nothing to collide with.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/physics/bullet_world.hpp"

namespace rg {
namespace {

// Bullet's default collision margin; shapes thinner than this get a smaller one so small
// bullets keep their true size.
constexpr float default_margin = 0.04f;

float largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

std::unique_ptr<btCollisionShape> make_mesh(const ShapeDesc& desc, const glm::vec3& scale, PhysicsActor& holder,
                                            Log& log, std::string_view object_name) {
    const auto& vertices = *desc.vertices;
    const auto& indices = *desc.indices;
    // These checks come before the holder is touched, so a rejected mesh leaves no buffers behind
    // in it.
    if (indices.empty() || vertices.empty()) return nullptr;  // an empty mesh is simply nothing
    if (indices.size() % 3 != 0) {
        log.warning("MeshCollider on '" + std::string(object_name) + "': index count " +
                    std::to_string(indices.size()) + " is not a multiple of 3; mesh left out");
        return nullptr;
    }
    // Building the tree below reads vertices through these indices, so each must lie within the
    // array: with 4 vertices, 3 passes and 4 rejects the whole mesh.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            log.warning("MeshCollider on '" + std::string(object_name) + "': index " + std::to_string(i) + " (" +
                        std::to_string(indices[i]) + ") is outside the " + std::to_string(vertices.size()) +
                        " vertices; mesh left out");
            return nullptr;
        }
    // Bullet keeps raw pointers into these buffers instead of copying them. A later mesh may make
    // the outer vector grow, but that moves the inner vectors and their heap storage stays put.
    // Resizing an inner vector afterwards would leave the pointers dangling.
    auto& v = holder.mesh_vertices.emplace_back();
    v.reserve(vertices.size());
    // The scale keeps its sign here, so a negative axis mirrors the mesh; the other shapes use its
    // absolute value.
    for (const glm::vec3& p : vertices) v.push_back(to_bt(p * scale));
    auto& ix = holder.mesh_indices.emplace_back(indices);
    auto array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(ix.size() / 3), ix.data(),
                                                               static_cast<int>(3 * sizeof(int)),
                                                               static_cast<int>(v.size()), &v[0][0],
                                                               static_cast<int>(sizeof(btVector3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    holder.meshes.push_back(std::move(array));
    return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> make_bullet_shape(const ShapeDesc& desc, const glm::vec3& scale,
                                                    PhysicsActor& holder, Log& log, std::string_view object_name) {
    const glm::vec3 s = glm::abs(scale);
    switch (desc.kind) {
    case ShapeDesc::Kind::box: {
        glm::vec3 half = glm::max(glm::abs(desc.size) * s * 0.5f, glm::vec3(0.001f));
        auto shape = std::make_unique<btBoxShape>(to_bt(half));
        // btBoxShape keeps the margin inside the extents; a thin wall must stay thin.
        shape->setMargin(std::min(default_margin, 0.5f * std::min({half.x, half.y, half.z})));
        return shape;
    }
    case ShapeDesc::Kind::sphere:
        // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale
        // (1, 3, 2) gives 1.5.
        return std::make_unique<btSphereShape>(std::max(desc.radius * largest(s), 0.001f));
    case ShapeDesc::Kind::capsule: {
        const int axis = std::clamp(desc.axis, 0, 2);
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float radius = std::max(desc.radius * across, 0.001f);
        // The height includes both caps, while Bullet wants only the part between them. Height 2
        // and radius 0.5 at scale (1, 2, 1) along Y give 4 - 1 = 3; at (3, 1, 1) the radius is 1.5
        // and 2 - 3 clamps to 0, a sphere.
        const float cylinder = std::max(desc.height * along - 2.0f * radius, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case ShapeDesc::Kind::mesh:
        return make_mesh(desc, scale, holder, log, object_name);
    }
    return nullptr;
}

}  // namespace rg
