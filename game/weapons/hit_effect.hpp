#pragma once
// HitEffect: an impact effect's sound. On its first frame it plays one of its hit sounds,
// chosen at random, once on its own audio source.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class HitEffect : public rg::Behaviour {
public:
    /// The sounds to choose from (level editor).
    std::vector<rg::AudioClipRef> m_HitSounds;
    /// Kept for the effect templates that set them; nothing reads them.
    float m_HitEffectLifeTime = 0.0f;
    glm::vec3 m_Rot{0.0f};

    /// Plays a random clip of `m_HitSounds` once on the object's audio source. Without clips
    /// nothing plays; without a source, one log line.
    void start() override;

    static void describe(rg::TypeBuilder<HitEffect>& t);
};

}  // namespace game
