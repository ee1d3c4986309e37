#pragma once
/// NavJumpLink: a jump (a gap, a drop, a ledge) placed in the level, baked into the scene's
/// navigation mesh as a link agents can take (see NavMeshAgent for how they cross it).
///
/// The link starts at this object's world position. It ends at the `end` transform's world
/// position, or, with no `end` set, at `end_offset` in this object's local frame. Both ends
/// should lie within `radius` of walkable ground or the bake drops the link. Positions are
/// read when the scene bakes (NavigationWorld::bake_scene); moving the objects later changes
/// nothing until the next bake. Only links on active objects that are enabled are baked.
///
/// Content:
///     {"type": "NavJumpLink", "end": {"object": "Yard/Landing"}, "bidirectional": false}
///     {"type": "NavJumpLink", "end_offset": [0, 0, 3]}

#include <optional>

#include <glm/vec3.hpp>

#include "engine/nav/nav_build_input.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class NavJumpLink : public Behaviour {
public:
    /// Where the link lands; if empty (never set, or destroyed), `end_offset` is used.
    Ref<Transform> end;
    /// Landing point in this object's local frame (metres), used when `end` is empty.
    glm::vec3 end_offset{0.0f};
    /// Agents may take the link both ways, or only from this object to the end.
    bool bidirectional = true;
    /// How far from each end the mesh is searched for the link's anchor, metres [Limit: > 0].
    float radius = 0.5f;

    /// World start point (this object's position).
    glm::vec3 start_point() const;
    /// World end point, from `end` or `end_offset` as described above.
    glm::vec3 end_point() const;

    static void describe(TypeBuilder<NavJumpLink>& t);
};

}  // namespace rg
