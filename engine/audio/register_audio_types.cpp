/*
 * Registers AudioSource and AudioListener with the type registry under their class names.
 */
#include "engine/audio/audio.hpp"

#include "engine/reflect/type_registry.hpp"

namespace rg {

void register_audio_types(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
}

}  // namespace rg
