#pragma once
/// How content files write a MeshShape (the format is described in mesh_shape.hpp): an object
/// with "kind" and the parameters of that kind, no others. A wrong kind of value or a member
/// that is not a parameter of the kind refuses the file; parameters outside their limits are
/// refused as a field's limits refuse numbers (`refuse`): one warning, the shape kept.

#include <string>

#include "engine/reflect/field_codec.hpp"
#include "engine/render_data/mesh_shape.hpp"

namespace rg {

template <>
struct FieldCodec<MeshShape> {
    static std::string type_name() { return "shape"; }
    static std::string read(const json& j, MeshShape& v, FieldReadContext& ctx);
    static json write(const MeshShape& v);
    static void remap(MeshShape&, const ObjectRemap&) {}
    /// "" if `read` may be stored, else the warning: the reason and what is kept instead.
    static std::string refuse(const MeshShape& read, const MeshShape& kept);
};

}  // namespace rg
