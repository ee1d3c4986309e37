/*
 * Converts a mesh shape between its JSON object and a MeshShape, and words the warning for a shape
 * whose numbers break the limits. Reading checks only form: the kind comes first, then each other
 * member is matched against what that kind takes. Range checks wait for refuse, which asks
 * shape_problem, so a shape that has just been read may still lie outside the limits. Writing
 * emits only the members that reading accepts for the kind.
 */
#include "engine/render_data/mesh_shape_codec.hpp"

#include <string_view>

namespace rg {

namespace {

/// The members each kind takes besides "kind".
bool takes(ShapeKind kind, std::string_view member) {
    // A member no kind claims makes read fail instead of being skipped, so a misspelt parameter is
    // reported.
    switch (kind) {
        case ShapeKind::none: return false;
        case ShapeKind::rounded_box: return member == "size" || member == "radius" || member == "segments";
        case ShapeKind::extrusion: return member == "outline" || member == "depth";
        case ShapeKind::lathe: return member == "profile" || member == "segments";
    }
    return false;
}

std::string kind_name(ShapeKind kind) { return FieldCodec<ShapeKind>::write(kind).get<std::string>(); }

}  // namespace

// Fills a local shape and hands it to v only at the end, so v is unchanged when an error is
// returned.
std::string FieldCodec<MeshShape>::read(const json& j, MeshShape& v, FieldReadContext& ctx) {
    if (!j.is_object()) return codec_detail::expected("an object with \"kind\"", j);
    auto kind_member = j.find("kind");
    if (kind_member == j.end()) return "shape has no \"kind\" (none, rounded_box, extrusion or lathe)";
    MeshShape shape;
    if (std::string err = FieldCodec<ShapeKind>::read(*kind_member, shape.kind, ctx); !err.empty()) return "kind: " + err;
    for (const auto& [key, value] : j.items()) {
        if (key == "kind") continue;
        if (!takes(shape.kind, key))
            return "a " + kind_name(shape.kind) + " shape has no parameter \"" + key + "\"";
        std::string err;
        // These names must match the ones in takes: a name accepted there but absent here would
        // leave err empty and its value would be dropped silently.
        if (key == "size") err = FieldCodec<glm::vec3>::read(value, shape.size, ctx);
        else if (key == "radius") err = FieldCodec<float>::read(value, shape.radius, ctx);
        else if (key == "segments") err = FieldCodec<int>::read(value, shape.segments, ctx);
        else if (key == "outline") err = FieldCodec<std::vector<glm::vec2>>::read(value, shape.outline, ctx);
        else if (key == "depth") err = FieldCodec<float>::read(value, shape.depth, ctx);
        else if (key == "profile") err = FieldCodec<std::vector<glm::vec2>>::read(value, shape.profile, ctx);
        if (!err.empty()) return key + ": " + err;
    }
    // The struct's own default is 4. The JSON is asked, not the value, so a lathe that states 4
    // keeps 4.
    if (shape.kind == ShapeKind::lathe && j.find("segments") == j.end()) shape.segments = 16;
    v = std::move(shape);
    return {};
}

json FieldCodec<MeshShape>::write(const MeshShape& v) {
    json out = {{"kind", kind_name(v.kind)}};
    switch (v.kind) {
        case ShapeKind::none: break;
        case ShapeKind::rounded_box:
            out["size"] = FieldCodec<glm::vec3>::write(v.size);
            out["radius"] = v.radius;
            out["segments"] = v.segments;
            break;
        case ShapeKind::extrusion:
            out["outline"] = FieldCodec<std::vector<glm::vec2>>::write(v.outline);
            out["depth"] = v.depth;
            break;
        case ShapeKind::lathe:
            out["profile"] = FieldCodec<std::vector<glm::vec2>>::write(v.profile);
            out["segments"] = v.segments;
            break;
    }
    return out;
}

// An extrusion with two points on a renderer without a shape gives "extrusion outline has 2
// points, needs at least 3; using the primitive mesh".
std::string FieldCodec<MeshShape>::refuse(const MeshShape& read, const MeshShape& kept) {
    std::string problem = shape_problem(read);
    if (problem.empty()) return {};
    return kind_name(read.kind) + " " + problem + "; using " +
           (kept.kind == ShapeKind::none ? std::string("the primitive mesh") : "the " + kind_name(kept.kind) + " shape it had");
}

}  // namespace rg
