/*
 * Works out the world-space ends of a jump link for the scene bake and registers its editable
 * fields.
 */
#include "engine/nav/nav_jump_link.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

glm::vec3 NavJumpLink::start_point() const { return transform().position(); }

// Looked up afresh on each call, so a target that has moved or been destroyed shows in the next
// result. While a target exists, `end_offset` has no effect.
glm::vec3 NavJumpLink::end_point() const {
    if (const Transform* target = end.get()) return target->position();
    return transform().transform_point(end_offset);
}

void NavJumpLink::describe(TypeBuilder<NavJumpLink>& t) {
    t.field("end", &NavJumpLink::end).doc("where the link lands; if unset, end_offset is used");
    t.field("end_offset", &NavJumpLink::end_offset).units("metres").doc("landing point in this object's frame");
    t.field("bidirectional", &NavJumpLink::bidirectional).doc("agents may take it both ways");
    t.field("radius", &NavJumpLink::radius).units("metres").min(0.01).doc("how far from each end the mesh is searched");
}

}  // namespace rg
