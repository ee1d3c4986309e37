/*
 * Registers ClipPlayer and Animator with the type registry under those names.
 */
#include "engine/anim/animation.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

void register_anim_types(TypeRegistry& types) {
    types.add<ClipPlayer>("ClipPlayer");
    types.add<Animator>("Animator");
}

}  // namespace rg
