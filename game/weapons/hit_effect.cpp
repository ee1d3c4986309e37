/*
 * Plays one randomly picked clip when the effect starts, through the audio source found on the
 * same object.
 */
#include "game/weapons/hit_effect.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void HitEffect::start() {
    // Comes before the pick: with no clips the range would be 0 to 0, and index 0 would read past
    // the empty vector.
    if (m_HitSounds.empty()) return;
    rg::AudioSource* source = game_object().get<rg::AudioSource>();
    if (!source) {
        engine().log().warning("HitEffect on '" + game_object().name() +
                               "' has no AudioSource; its hit sound is not played");
        return;
    }
    // The upper bound is excluded, so three clips give 0, 1 or 2.
    const int pick = engine().random().range(0, static_cast<int>(m_HitSounds.size()));
    source->play_one_shot(m_HitSounds[static_cast<std::size_t>(pick)]);
}

void HitEffect::describe(rg::TypeBuilder<HitEffect>& t) {
    t.field("m_HitSounds", &HitEffect::m_HitSounds);
    t.field("m_HitEffectLifeTime", &HitEffect::m_HitEffectLifeTime).units("seconds");
    t.field("m_Rot", &HitEffect::m_Rot).units("degrees");
}

}  // namespace game
