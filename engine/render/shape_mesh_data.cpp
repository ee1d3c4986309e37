/*
 * Builds triangle meshes with normals and texture coordinates from three kinds of shape
 * description: a box with rounded edges, an outline pushed along Z, and a profile turned about the
 * Y axis. The last function checks a description and picks the builder. The builders add vertices
 * with outward normals first, then triangles by index. Winding is settled in one place, where each
 * triangle is turned to agree with its normals, so correct normals are what the rest depends on.
 * Texture coordinates are lengths in the shape's own units, not fractions from 0 to 1.
 */
#include "engine/render/shape_mesh_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

namespace rg {

namespace {

constexpr float pi = 3.14159265358979f;

std::uint32_t add_vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

/// Adds triangle a, b, c turned counter-clockwise about its vertices' normals; a triangle of
/// no area (a rounding that meets itself) is left out.
void add_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    // The cross product is twice the triangle's area long, so the test drops doubled areas below
    // about 1e-7. Its direction against the summed normals tells whether to swap two corners.
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    for (std::uint32_t i : {a, b, c}) m.indices.push_back(i);
}

// Splits along the a to c diagonal, so the corners must be given in order around the quad, in
// either direction.
void add_quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    add_triangle(m, a, b, c);
    add_triangle(m, a, c, d);
}

/// Coordinates across one face of a rounded box of half-extent `h`: the rounding at either end
/// in `segments` steps of equal angle, with the flat middle between (left out where the two
/// roundings meet).
std::vector<float> face_steps(float h, float radius, int segments) {
    std::vector<float> steps;
    float inner = h - radius;
    // With h 1, radius 0.25 and 2 segments this gives -1, -0.927 and -0.75, and the loop below
    // adds 0.75, 0.927 and 1. When radius equals h, both halves meet at 0 and the second 0 is
    // dropped.
    for (int i = segments; i >= 0; --i)
        steps.push_back(-inner - radius * std::sin(0.5f * pi * static_cast<float>(i) / static_cast<float>(segments)));
    for (int i = 0; i <= segments; ++i) {
        float x = inner + radius * std::sin(0.5f * pi * static_cast<float>(i) / static_cast<float>(segments));
        if (x > steps.back() + 1e-6f) steps.push_back(x);
    }
    return steps;
}

// Shoelace sum, positive for a counter-clockwise walk. The modulo closes the loop, so the first
// point is not repeated at the end.
float signed_area(const std::vector<glm::vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return 0.5f * area;
}

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// Triangles of the counter-clockwise simple polygon `points`, by clipping ears: indices into
/// `points`, n - 2 triangles, each counter-clockwise.
std::vector<std::uint32_t> triangulate(const std::vector<glm::vec2>& points) {
    std::vector<std::uint32_t> left(points.size()), out;
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        // Points on an edge count as inside, so an ear is not cut through a corner that touches
        // it.
        return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
    };
    // Each pass removes exactly one corner, by an ear or by the fallback, so the loop ends. A
    // square takes one pass and leaves the final triangle.
    while (left.size() > 3) {
        bool clipped = false;
        std::size_t n = left.size();
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            glm::vec2 a = points[ia], b = points[ib], c = points[ic];
            float turn = cross2(b - a, c - b);
            if (turn <= 0.0f) continue;  // a reflex or straight corner is no ear
            bool empty = true;
            for (std::uint32_t j : left)
                if (j != ia && j != ib && j != ic && points[j] != a && points[j] != b && points[j] != c &&
                    inside(points[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {  // only straight corners left (rounding): cut the first off as is
            out.insert(out.end(), {left[n - 1], left[0], left[1]});
            left.erase(left.begin());
        }
    }
    // The last three corners are the final triangle, so the input needs at least three points.
    out.insert(out.end(), left.begin(), left.end());
    return out;
}

}  // namespace

// Lays a grid over each of the six faces and pulls it onto the rounded surface. Faces share no
// vertices, so their texture coordinates can differ, but positions and normals agree along the
// common edges and no seam shows in the shading. The radius must be above 0, or there is no
// direction to normalise.
MeshData make_rounded_box(glm::vec3 size, float radius, int segments) {
    MeshData m;
    glm::vec3 half = 0.5f * size;
    glm::vec3 inner = half - glm::vec3(radius);
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        int ua = (a + 1) % 3, va = (a + 2) % 3;
        std::vector<float> us = face_steps(half[ua], radius, segments), vs = face_steps(half[va], radius, segments);
        for (float side : {1.0f, -1.0f}) {
            auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (float v : vs)
                for (float u : us) {
                    glm::vec3 flat = side * half[a] * axes[a] + u * axes[ua] + v * axes[va];
                    // The nearest point of the box shrunk by the radius; the surface lies one
                    // radius from it. For size 2 and radius 0.25, the corner (1,1,1) has its core
                    // at 0.75 on each axis and ends at about 0.894. In a face's flat middle the
                    // normal is simply the face's own.
                    glm::vec3 core = glm::clamp(flat, -inner, inner);
                    glm::vec3 out = flat - core;
                    glm::vec3 normal = glm::normalize(out);
                    // Upright on the sides (v up Y), X and Z across the top and bottom.
                    glm::vec3 f = flat + half;
                    glm::vec2 uv = a == 0 ? glm::vec2(f.z, f.y) : a == 1 ? glm::vec2(f.x, f.z) : glm::vec2(f.x, f.y);
                    add_vertex(m, core + radius * normal, normal, uv);
                }
            auto row = static_cast<std::uint32_t>(us.size());
            for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (std::uint32_t i = 0; i + 1 < row; ++i) {
                    // Rows of `us` are stored one after another, so adding `row` steps one place
                    // along v.
                    std::uint32_t p = base + j * row + i;
                    add_quad(m, p, p + 1, p + 1 + row, p + row);
                }
        }
    }
    return m;
}

MeshData make_extrusion(const std::vector<glm::vec2>& outline, float depth) {
    std::vector<glm::vec2> points = outline;
    // The side normals and the ear clipping both rely on a counter-clockwise outline, so a
    // clockwise one is reversed first.
    if (signed_area(points) < 0.0f) std::reverse(points.begin(), points.end());
    MeshData m;
    float front = 0.5f * depth, back = -0.5f * depth;
    float around = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        glm::vec2 edge = b - a;
        float length = glm::length(edge);
        // The bottom edge of a square runs along +X and gets the normal (0,-1,0), pointing out.
        // Two equal neighbouring points would make the length 0 and the division invalid. Every
        // edge has its own four vertices, which keeps the corners sharp.
        glm::vec3 normal{edge.y / length, -edge.x / length, 0.0f};  // the right of a counter-clockwise walk
        // u along Z, v around the outline: a wall's or a kerb's courses run level.
        std::uint32_t a0 = add_vertex(m, {a, back}, normal, {0.0f, around});
        std::uint32_t b0 = add_vertex(m, {b, back}, normal, {0.0f, around + length});
        std::uint32_t b1 = add_vertex(m, {b, front}, normal, {depth, around + length});
        std::uint32_t a1 = add_vertex(m, {a, front}, normal, {depth, around});
        add_quad(m, a0, b0, b1, a1);
        around += length;
    }
    // The outline is triangulated once for both ends. The back cap's triangles come out reversed,
    // because add_triangle turns them to its normal.
    std::vector<std::uint32_t> cap = triangulate(points);
    for (float z : {front, back}) {
        glm::vec3 normal{0.0f, 0.0f, z > 0.0f ? 1.0f : -1.0f};
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        // u is mirrored on the back, so a texture is not seen reversed from behind.
        for (glm::vec2 p : points) add_vertex(m, {p, z}, normal, {z > 0.0f ? p.x : -p.x, p.y});
        for (std::size_t t = 0; t + 2 < cap.size(); t += 3) add_triangle(m, base + cap[t], base + cap[t + 1], base + cap[t + 2]);
    }
    return m;
}

MeshData make_lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    // Which way is out: the profile closed along the axis turns counter-clockwise in (r, y)
    // when listed bottom up the outside; listed the other way, the normals flip.
    std::vector<glm::vec2> closed = profile;
    closed.push_back({0.0f, profile.back().y});
    closed.push_back({0.0f, profile.front().y});
    // A cylinder side listed as (1,0), (1,2) closes to an area of +2, and its normal below becomes
    // (1,0), away from the axis. Listed from the top down the area is -2, and the sign flips the
    // normal back outward.
    float outward = signed_area(closed) < 0.0f ? -1.0f : 1.0f;
    float widest = 0.0f;
    for (glm::vec2 p : profile) widest = std::max(widest, p.x);
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        glm::vec2 a = profile[i], b = profile[i + 1];
        glm::vec2 d = b - a;
        float length = glm::length(d);
        glm::vec2 n2 = outward * glm::vec2(d.y, -d.x) / length;  // (radial, y)
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        // The ring's first position is repeated at the end, so u runs on to the full circumference
        // instead of jumping back to 0 in the last segment.
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir{std::cos(angle), 0.0f, std::sin(angle)};
            glm::vec3 normal = glm::normalize(glm::vec3(dir.x * n2.x, n2.y, dir.z * n2.x));
            // The widest radius is used at all heights, so the columns of a texture stay lined up
            // along the profile and are squeezed where it narrows.
            float u = widest * angle;
            add_vertex(m, {dir.x * a.x, a.y, dir.z * a.x}, normal, {u, along});
            add_vertex(m, {dir.x * b.x, b.y, dir.z * b.x}, normal, {u, along + length});
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a0 = base + 2 * static_cast<std::uint32_t>(s), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            // At radius 0 the ring shrinks to a point on the axis, and the triangle with two
            // corners there has no area.
            if (a.x > 0.0f) add_triangle(m, a0, a1, b1);
            if (b.x > 0.0f) add_triangle(m, a0, b1, b0);
        }
        along += length;
    }
    return m;
}

MeshData make_shape_mesh(const MeshShape& shape) {
    // A description with a problem gives an empty mesh, the same as no shape, so the builders do
    // not check their input themselves.
    if (!shape_problem(shape).empty()) return {};
    switch (shape.kind) {
        case ShapeKind::none: return {};
        case ShapeKind::rounded_box: return make_rounded_box(shape.size, shape.radius, shape.segments);
        case ShapeKind::extrusion: return make_extrusion(shape.outline, shape.depth);
        case ShapeKind::lathe: return make_lathe(shape.profile, shape.segments);
    }
    return {};
}

}  // namespace rg
