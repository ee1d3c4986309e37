/*
 * Ties each effect behaviour's class to a string name in the registry passed in, all in one
 * function.
 */
#include "game/effects/register_effects_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/effects/blink_light.hpp"
#include "game/effects/effect_lifetimes.hpp"
#include "game/effects/level_start_triggers.hpp"
#include "game/effects/light_flickering.hpp"
#include "game/effects/police_lights.hpp"
#include "game/effects/set_player_orentation.hpp"
#include "game/effects/small_motions.hpp"
#include "game/effects/strobe_light.hpp"
#include "game/effects/toggle_light.hpp"

namespace game {

// The compiler does not check the string against the template argument, so a slip in either still
// builds. The strings repeat the class spellings exactly, unusual ones included; renaming one
// changes the name the type is registered under.
void register_effects_types(rg::TypeRegistry& types) {
    types.add<BlinkLight>("BlinkLight");
    types.add<PoliceLights>("PoliceLights");
    types.add<StrobeLight>("StrobeLight");
    types.add<LightFlickering>("LightFlickering");
    types.add<toggleLight>("toggleLight");
    // DestroyParticles, DestroyExplosion and Destroy are separate types with close names, so take
    // care to keep each string beside its own class.
    types.add<DeplayedParticleKill>("DeplayedParticleKill");
    types.add<DestroyParticles>("DestroyParticles");
    types.add<SelfDestory>("SelfDestory");
    types.add<DestroyExplosion>("DestroyExplosion");
    types.add<Destroy>("Destroy");
    types.add<RotorSpin>("RotorSpin");
    types.add<rotorVideo>("rotorVideo");
    types.add<Turbelence>("Turbelence");
    types.add<wind_rot>("wind_rot");
    types.add<FaceCamera>("FaceCamera");
    types.add<lookAt>("lookAt");
    types.add<WorldOffsetApply>("WorldOffsetApply");
    types.add<SetPlayerOrentation>("SetPlayerOrentation");
    types.add<SendMessageOnActive>("SendMessageOnActive");
    types.add<effectPlayVolume>("effectPlayVolume");
    types.add<HideNotiOS>("HideNotiOS");
}

}  // namespace game
