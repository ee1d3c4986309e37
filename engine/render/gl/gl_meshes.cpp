/*
 * Packs the primitive meshes into one shared vertex and index buffer, builds generated shapes on
 * demand, and draws both with per-instance data from a single instance buffer. The constructor
 * fills the shared buffers and records where each mesh and level lies; a shape gets its own
 * buffers the first time it is drawn. Callers upload a pass's instances first, then issue draws
 * whose `first` counts into that latest upload. Every call here, destruction included, needs the
 * GL context to be current.
 */
#include "engine/render/gl/gl_resources.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/primitive_mesh_data.hpp"
#include "engine/render/shape_mesh_data.hpp"

namespace rg::gl {

namespace {

constexpr PrimitiveMesh all_meshes[6] = {PrimitiveMesh::box,      PrimitiveMesh::sphere, PrimitiveMesh::capsule,
                                         PrimitiveMesh::cylinder, PrimitiveMesh::plane,  PrimitiveMesh::quad};
constexpr GLsizei instance_stride = sizeof(MeshInstance);

const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Moves the instance attributes so that instance 0 of the next draw reads element `first`, since
// ES 3.0 has no base instance. The pointers go into the bound vertex array and take the buffer
// bound to GL_ARRAY_BUFFER, so both must be bound beforehand.
void point_instance_attributes(std::size_t first) {
    std::size_t base = first * sizeof(MeshInstance);
    // A mat4 attribute takes four locations, one per column: 3 to 6. This relies on the matrix
    // being at the very start of MeshInstance.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instance_stride,
                              byte_offset(base + column * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instance_stride, byte_offset(base + offsetof(MeshInstance, colour)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instance_stride,
                          byte_offset(base + offsetof(MeshInstance, emissive_cutoff)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, instance_stride, byte_offset(base + offsetof(MeshInstance, flags)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, instance_stride,
                          byte_offset(base + offsetof(MeshInstance, uv_transform)));
}

}  // namespace

static_assert(mesh_detail_levels == 4, "MeshBuffers keeps one part per level");

MeshBuffers::MeshBuffers() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (PrimitiveMesh mesh : all_meshes) {
        auto& levels_of_mesh = parts_[static_cast<std::size_t>(mesh)];
        for (std::size_t level = 0; level < levels; ++level) {
            // Level 0 is made first, so its range can stand in for the other levels. `draw` can
            // then look up whichever level it is asked for without a special case.
            if (level > 0 && !has_detail_levels(mesh)) {
                levels_of_mesh[level] = levels_of_mesh[0];
                continue;
            }
            MeshData data = make_primitive_mesh(mesh, static_cast<int>(level));
            Part& part = levels_of_mesh[level];
            // Taken before the vertices are appended: with 24 vertices already stored, a mesh's
            // index 2 becomes 26.
            auto base = static_cast<std::uint32_t>(vertices.size());
            part.first_index = indices.size();
            part.index_count = static_cast<GLsizei>(data.indices.size());
            vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
            for (std::uint32_t index : data.indices) indices.push_back(base + index);  // ES 3.0 has no base vertex
        }
    }
    // The instance buffer's name must exist before make_vertex_array, which points attributes 3 to
    // 10 at it.
    glGenBuffers(1, &instances_);
    make_vertex_array(vertices, indices, vao_, vertices_, indices_);
}

void MeshBuffers::make_vertex_array(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices,
                                    GLuint& vao, GLuint& vertex_buffer, GLuint& index_buffer) {
    glGenBuffers(1, &vertex_buffer);
    glGenBuffers(1, &index_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    // The index buffer binding belongs to the vertex array, so it is made only once that array is
    // bound; the GL_ARRAY_BUFFER binding does not, and still holds the vertex buffer for the
    // pointers below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byte_offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byte_offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byte_offset(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    point_instance_attributes(0);
    // Unbound so that a later index buffer binding cannot change this array.
    glBindVertexArray(0);
}

MeshBuffers::~MeshBuffers() {
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[3] = {vertices_, indices_, instances_};
    glDeleteBuffers(3, buffers);
    for (auto& [id, shape] : shapes_) {
        glDeleteVertexArrays(1, &shape.vao);
        GLuint own[2] = {shape.vertices, shape.indices};
        glDeleteBuffers(2, own);
    }
}

const MeshBuffers::ShapeMesh& MeshBuffers::shape_mesh(std::uint32_t shape) {
    auto it = shapes_.find(shape);
    if (it != shapes_.end()) return it->second;
    ShapeMesh& made = shapes_[shape];
    MeshData data = make_shape_mesh(shape_of_id(shape));
    made.index_count = static_cast<GLsizei>(data.indices.size());
    // A shape without indices is stored too, with its GL names left at 0, so it is not generated
    // again; draw_shape returns 0 for it, and deleting name 0 does nothing.
    if (made.index_count > 0) make_vertex_array(data.vertices, data.indices, made.vao, made.vertices, made.indices);
    return made;
}

long long MeshBuffers::draw_shape(std::uint32_t shape, std::size_t first, std::size_t count) {
    if (count == 0) return 0;
    const ShapeMesh& mesh = shape_mesh(shape);
    if (mesh.index_count == 0) return 0;
    glBindVertexArray(mesh.vao);
    // Attribute pointers read this binding, which shape_mesh may just have changed while building.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    point_instance_attributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    return static_cast<long long>(mesh.index_count / 3) * static_cast<long long>(count);
}

void MeshBuffers::upload_instances(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    if (bytes > instance_capacity_) {
        // Grows with half as much again plus 1024 bytes to spare, so slowly rising counts seldom
        // reallocate: 4096 bytes give a capacity of 7168. The buffer never shrinks.
        instance_capacity_ = bytes * 3 / 2 + 1024;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

long long MeshBuffers::draw(PrimitiveMesh mesh, int detail, std::size_t first, std::size_t count) {
    if (count == 0) return 0;
    // Out-of-range levels go to the nearest end: -1 becomes 0 and 7 becomes 3.
    auto level = static_cast<std::size_t>(std::clamp(detail, 0, static_cast<int>(levels) - 1));
    const Part& part = parts_[static_cast<std::size_t>(mesh)][level];
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    point_instance_attributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, part.index_count, GL_UNSIGNED_INT,
                            byte_offset(part.first_index * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
    // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120.
    return static_cast<long long>(part.index_count / 3) * static_cast<long long>(count);
}

}  // namespace rg::gl
