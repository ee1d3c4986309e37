#include "engine/render/face_winding.hpp"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace rg {

bool outside_faces_turn_counter_clockwise(const glm::mat4& view_projection) {
    glm::mat4 inverse = glm::inverse(view_projection);
    auto unproject = [&](glm::vec3 ndc) {
        glm::vec4 p = inverse * glm::vec4(ndc, 1.0f);
        return glm::vec3(p) / p.w;
    };
    // A small triangle turning counter-clockwise in the window, in the world: does its
    // counter-clockwise side (cross product) face a point nearer the viewer?
    glm::vec3 a = unproject({0.0f, 0.0f, 0.0f});
    glm::vec3 b = unproject({0.1f, 0.0f, 0.0f});
    glm::vec3 c = unproject({0.0f, 0.1f, 0.0f});
    glm::vec3 nearer = unproject({0.0f, 0.0f, -0.5f});
    return glm::dot(glm::cross(b - a, c - a), nearer - a) > 0.0f;
}

bool mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

}  // namespace rg
