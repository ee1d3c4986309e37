/*
 * Checks whether a shape's parameters can be built, and gives equal shapes one shared number.
 * shape_problem passes a shape to the check for its kind, which returns the text of the first
 * problem found, or an empty string. Separately, id finds the shape with same_as in one
 * process-wide table, adding it if absent, and shape_of_id turns the number back into a copy.
 */
#include "engine/render_data/mesh_shape.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace rg {

namespace {

std::string number(double x) {
    // to_string writes six decimals: 2.500000 becomes 2.5, and 3.000000 loses its zeros and then
    // the bare point.
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool finite_within(float x) { return std::isfinite(x) && std::fabs(x) <= max_shape_extent; }

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// True if the closed segments a-b and c-d share a point.
bool segments_meet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    // d1 and d2 tell on which side of line a-b the points c and d lie, d3 and d4 the same for a
    // and b about c-d; opposite signs in both pairs mean a true crossing.
    float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto on = [](glm::vec2 p, glm::vec2 q, glm::vec2 r, float side) {  // r on segment p-q, given collinear
        return side == 0.0f && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    // Touching segments give a zero instead: with a (0,0), b (2,0), c (1,0) and d (1,1), d1 is 0
    // and c lies between a and b, so they meet.
    return on(a, b, c, d1) || on(a, b, d, d2) || on(c, d, a, d3) || on(c, d, b, d4);
}

std::string points_problem(const std::vector<glm::vec2>& points, const char* what, std::size_t fewest) {
    if (points.size() < fewest)
        return std::string(what) + " has " + std::to_string(points.size()) + " points, needs at least " +
               std::to_string(fewest);
    if (points.size() > static_cast<std::size_t>(max_shape_points))
        return std::string(what) + " has " + std::to_string(points.size()) + " points, at most " +
               std::to_string(max_shape_points) + " are allowed";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!finite_within(points[i].x) || !finite_within(points[i].y))
            return std::string(what) + " point " + std::to_string(i) + " lies beyond " + number(max_shape_extent) +
                   " m";
        // Only neighbours are compared, so a profile may end on its first point; extrusion_problem
        // refuses that for outlines.
        if (i > 0 && points[i] == points[i - 1])
            return std::string(what) + " point " + std::to_string(i) + " repeats the point before it";
    }
    return {};
}

std::string extrusion_problem(const MeshShape& s) {
    // The negated test also refuses NaN, for which a plain depth <= 0 would be false.
    if (!(s.depth > 0.0f) || !finite_within(s.depth)) return "depth is " + number(s.depth) + ", must be above 0";
    if (std::string p = points_problem(s.outline, "outline", 3); !p.empty()) return p;
    const auto& o = s.outline;
    std::size_t n = o.size();
    if (o.front() == o.back()) return "outline's last point repeats its first (the outline closes by itself)";
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would count as meeting. In a triangle all
            // pairs are neighbours, so only the area test below can refuse a flat one.
            bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) continue;
            if (segments_meet(o[i], o[(i + 1) % n], o[j], o[(j + 1) % n]))
                return "outline crosses itself (edges " + std::to_string(i) + " and " + std::to_string(j) + ")";
        }
    float area = 0.0f;
    // Sums twice the signed area: the unit square gives 2, or -2 turned the other way, hence fabs
    // below.
    for (std::size_t i = 0; i < n; ++i) area += cross(o[i], o[(i + 1) % n]);
    if (std::fabs(area) < 1e-8f) return "outline encloses no area";
    return {};
}

std::string lathe_problem(const MeshShape& s) {
    if (s.segments < min_lathe_segments || s.segments > max_lathe_segments)
        return "segments is " + std::to_string(s.segments) + ", must be at least " + std::to_string(min_lathe_segments) +
               " and at most " + std::to_string(max_lathe_segments);
    if (std::string p = points_problem(s.profile, "profile", 2); !p.empty()) return p;
    bool off_axis = false;
    for (std::size_t i = 0; i < s.profile.size(); ++i) {
        if (s.profile[i].x < 0.0f)
            return "profile point " + std::to_string(i) + " has radius " + number(s.profile[i].x) + ", must be at least 0";
        off_axis = off_axis || s.profile[i].x > 0.0f;
    }
    if (!off_axis) return "profile lies on the axis (every radius is 0)";
    // A single point on the axis is a tip, but two in a row would make a band without area.
    for (std::size_t i = 0; i + 1 < s.profile.size(); ++i)
        if (s.profile[i].x == 0.0f && s.profile[i + 1].x == 0.0f)
            return "profile runs along the axis between points " + std::to_string(i) + " and " + std::to_string(i + 1);
    return {};
}

std::string rounded_box_problem(const MeshShape& s) {
    for (int a = 0; a < 3; ++a)
        if (!(s.size[a] > 0.0f) || !finite_within(s.size[a]))
            return "size item " + std::to_string(a) + " is " + number(s.size[a]) + ", must be above 0";
    float smallest = std::min({s.size.x, s.size.y, s.size.z});
    // Exactly half is allowed: a 1 m cube takes a radius up to 0.5.
    if (!(s.radius > 0.0f) || s.radius > 0.5f * smallest)
        return "radius is " + number(s.radius) + ", must be above 0 and at most half the smallest side (" +
               number(0.5f * smallest) + ")";
    if (s.segments < 1 || s.segments > max_rounding_segments)
        return "segments is " + std::to_string(s.segments) + ", must be at least 1 and at most " +
               std::to_string(max_rounding_segments);
    return {};
}

/// The shapes given ids, id - 1 each. Shapes are few (one per distinct prop), so a list is
/// searched; the lock keeps loaders on other threads safe.
struct ShapeTable {
    std::mutex lock;
    std::vector<MeshShape> shapes;
};

ShapeTable& table() {
    static ShapeTable t;
    return t;
}

}  // namespace

bool MeshShape::same_as(const MeshShape& o) const {
    if (kind != o.kind) return false;
    // Compares just the fields the kind uses, so leftovers from another kind don't split equal
    // shapes. Omitting a used field would give different shapes one id.
    switch (kind) {
        case ShapeKind::none: return true;
        case ShapeKind::rounded_box: return size == o.size && radius == o.radius && segments == o.segments;
        case ShapeKind::extrusion: return outline == o.outline && depth == o.depth;
        case ShapeKind::lathe: return profile == o.profile && segments == o.segments;
    }
    return false;
}

bool MeshShape::closed() const {
    if (kind != ShapeKind::lathe) return true;
    if (profile.empty()) return false;
    // A lathe has no open rim when both ends sit on the axis or the profile returns to its start,
    // as for a ring.
    return (profile.front().x == 0.0f && profile.back().x == 0.0f) || profile.front() == profile.back();
}

std::uint32_t MeshShape::id() const {
    if (kind == ShapeKind::none) return 0;
    if (id_ != 0) return id_;
    ShapeTable& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = std::find_if(t.shapes.begin(), t.shapes.end(), [&](const MeshShape& s) { return s.same_as(*this); });
    if (it == t.shapes.end()) {
        t.shapes.push_back(*this);
        it = t.shapes.end() - 1;
    }
    // Entries are only appended, so an index stays valid; adding 1 keeps 0 free for kind none.
    id_ = static_cast<std::uint32_t>(it - t.shapes.begin()) + 1;
    return id_;
}

std::string shape_problem(const MeshShape& shape) {
    switch (shape.kind) {
        case ShapeKind::none: return {};
        case ShapeKind::rounded_box: return rounded_box_problem(shape);
        case ShapeKind::extrusion: return extrusion_problem(shape);
        case ShapeKind::lathe: return lathe_problem(shape);
    }
    return {};
}

MeshShape shape_of_id(std::uint32_t id) {
    ShapeTable& t = table();
    // Held until the copy is made, since an append on another thread may move the elements.
    std::lock_guard<std::mutex> hold(t.lock);
    if (id == 0 || id > t.shapes.size()) return {};
    return t.shapes[id - 1];
}

}  // namespace rg
