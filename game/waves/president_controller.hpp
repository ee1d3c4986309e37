#pragma once
// PresidentController: the President (tag "VIP"). StartEscape sends him running to his aircraft
// after the radio line; once he is within 2 m of `waypoint` the door gear moves 2 s later and the
// confirmation clip plays. A player's projectile hitting him restarts the level 1 s later.

#include "engine/audio/audio_asset_fields.hpp"
#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class PresidentController : public rg::Behaviour {
public:
    static constexpr const char* kEscapeLine = "Mr President, run to Airforce One. I will cover you!";
    static constexpr float kArrivalDistance = 2.0f;

    // Set in the level editor.
    rg::Ref<rg::GameObject> waypoint;
    rg::Ref<rg::Text> storyText;
    rg::Ref<rg::GameObject> storyObject;
    rg::Ref<rg::AudioSource> escapeAudioSource;
    rg::AudioClipRef af1PackageisSecure;
    rg::Ref<rg::GameObject> gear;
    rg::Ref<rg::GameObject> gearStatic;
    rg::Ref<rg::Animator> gearAnimator;

    rg::Ref<rg::NavMeshAgent> agent;
    rg::Ref<rg::Animator> animator;
    bool inPlane = false;
    bool run = false;

    /// Starts the escape run.
    void StartEscape();
    void ReloadLevel();

    void start() override;
    void update() override;
    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<PresidentController>& t);

private:
    rg::Routine EscapeRun();
    rg::Routine BoardPlane();
    void shot(const glm::vec3& hit_point);
};

}  // namespace game
