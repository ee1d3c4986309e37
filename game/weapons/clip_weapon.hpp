#pragma once
// ClipWeapon: what the four key-driven weapons share, the round accounting and the trigger
// cycle. A weapon ticks the cycle (`trigger_cycle`) once per physics step (the rifle) or once
// per frame (the others); the cycle fires one round when the trigger is armed, more than
// `fireRate` seconds have passed since the last shot and no refill is under way, clicks on an
// empty clip, starts the weapon's own refill after the shot that empties the clip, and always
// disarms the trigger. The weapons play their sounds as temporary sources: an AudioSource
// added to the weapon's object for the clip's length, then removed (DestoryAudioAfterPlay).

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/routine.hpp"
#include "game/weapons/weapon_system.hpp"

namespace rg {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameManager;

class ClipWeapon : public WeaponSystem {
public:
    /// Rounds the weapon still has, the clip included; one less for every shot (level editor).
    int totalRounds = 0;
    /// Clip capacity (level editor).
    int roundsPerClip = 0;
    /// Rounds ready to fire.
    int roundsInClip = 0;
    /// Rounds outside the clip as counted at the last refill (kept while a clip is fired).
    int roundsInExcess = 0;
    /// Least seconds between two shots; a shot needs strictly more than this since the last.
    float fireRate = 0.133f;
    /// Seconds since the last shot (since the first frame before any shot).
    float lastFire = 0.0f;
    /// The trigger is armed for the weapon's next tick.
    bool activteTrigger = false;
    /// A refill is under way: the cycle neither fires nor clicks.
    bool reloading = false;
    /// The level manager, found by the tag "GameManager" on the first frame.
    rg::Ref<GameManager> gm;

    int GetRoundsInClip() override { return roundsInClip; }
    /// The rounds outside the clip (`roundsInExcess`), not `totalRounds`.
    int GetTotalRounds() override { return roundsInExcess; }
    void PullTrigger() override { activteTrigger = true; }
    void Reload() override {}
    void ReleaseTrigger() override {}

    /// The refill: `roundsInClip` = min(`totalRounds`, `roundsPerClip`), `roundsInExcess` the rest.
    void UpdateRoundCount();
    /// The weapon's refill, started by the cycle after the shot that empties the clip while
    /// rounds remain; each weapon times it its own way.
    virtual void ReloadClip() = 0;
    /// Waits the length of `source`'s clip, then removes that source from the weapon.
    rg::Routine DestoryAudioAfterPlay(rg::AudioSource* source);

    /// Describes the round accounting fields on a weapon type (defined, for the four weapons,
    /// in clip_weapon.cpp).
    template <class T>
    static void describe_rounds(rg::TypeBuilder<T>& t);

protected:
    /// First-frame set-up shared by the four: the level manager, the refill, `lastFire` 0,
    /// trigger and refill flags cleared.
    void start_rounds();
    /// One tick of the cycle; `elapsed` is the tick's length (the physics step, or the frame).
    void trigger_cycle(float elapsed);
    /// The weapon's own shot; takes one from `totalRounds` (the cycle takes one from the clip).
    virtual void Fire() = 0;
    /// A pull on an empty clip: plays the empty-clip sound. The flame thrower also hides its flame.
    virtual void EmptyPull();
    /// Plays `clip` once on a new AudioSource of this object, routed to `group` when it is
    /// set, and removes the source after the clip's length. Nothing without a clip.
    void PlayTemporarySound(rg::AudioClipRef& clip, const rg::MixerGroupRef* group = nullptr);
    /// Seconds of `clip` (loading it if need be); 0 without one or when it cannot be loaded.
    float ClipLength(rg::AudioClipRef& clip);
    /// The group temporary sounds go through: none, except for the rifle.
    virtual const rg::MixerGroupRef* SoundGroup() const { return nullptr; }
};

}  // namespace game
