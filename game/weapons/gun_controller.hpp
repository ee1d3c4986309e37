#pragma once
/// Gun_Controller: the animated first-person weapon. One per weapon object of the carousel
/// (WeaponSelection), which keeps only the selected one active.
///
/// Each frame (`update`) it reads the touch-control layer's "Fire1", "Fire2", "Fire3" and
/// "Reload", the X key and the release of the pointer's primary button (a touch ending counts),
/// turns them into its state flags (GunStateFlags), glides the camera's field of view and the
/// weapon between the hip and the aiming positions, and writes the flags to the boolean
/// parameters of `animator`. The weapon's clips then call back at set frames (the callbacks
/// below, found by name): they fire, refill the clip, throw the grenade, play the sounds and
/// return the flags to rest. So the rate of fire, the reload time and the throw timing are the
/// clips', not this behaviour's. Clip events go to the animator's own object: put the Animator
/// on the weapon object beside this behaviour.
///
/// Class-wide values: `engine.shared<Gun_Controller>()` is the view's ZoomState (`zoomed`,
/// `buttonMultipler`); only this class writes it.
///
/// Main thread only. The timed routines it starts die with the weapon's deactivation.

#include <initializer_list>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/ui/ui_assets.hpp"
#include "game/view/zoom_state.hpp"
#include "game/weapons/gun_state_flags.hpp"

namespace rg {
class Animator;
class AudioSource;
class Camera;
class Image;
class Text;
class TouchControls;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GrenadeSlot;
class PlayerMovement;

class Gun_Controller : public rg::Behaviour {
public:
    using Shared = ZoomState;

    /// Spread factor of rapid fire when the level editor sets none.
    static constexpr float defaultStrayFactor = 0.025f;
    /// Shots closer together than this (game seconds) get the rapid-fire spread.
    static constexpr double rapidFireInterval = 0.1;
    /// Wall-clock seconds that must pass between the starts of two throw animations.
    static constexpr double throwInterval = 0.1;
    /// The fire-sound stop waits this long (game seconds) before stopping `FireSound`.
    static constexpr double fireSoundStopDelay = 1.0;
    /// The mode-switch delay: `AltToAndFrom` and `AlternateTo` drop after this long.
    static constexpr double modeSwitchDelay = 0.2;
    /// How long the shell, the projectile and the grenade objects stay shown.
    static constexpr double shellShowTime = 0.05;
    static constexpr double projectileShowTime = 0.01;
    static constexpr double grenadeShowTime = 0.01;
    static constexpr double muzzleShowTime = 0.01;
    static constexpr double zoomedHitWait = 0.05;

    // --- set in the level editor ---
    rg::SpriteRef gunIcon;                 ///< HUD holder and carousel icon
    rg::Ref<rg::GameObject> bulletPrefab;  ///< the bullet pool is rebuilt from it on selection
    float bulletSpeed = 0.0f;              ///< force given to each bullet, newtons per unit of direction
    rg::Ref<rg::Animator> animator;        ///< the weapon model's
    rg::Ref<rg::GameObject> muzzleEffects;
    int AmmoQuantity = 0;     ///< clip capacity
    int AmmoReserve = 0;      ///< only tested for 0 or above; never decreased
    int zoom = 0;             ///< field of view while aiming, degrees
    float zoomSmooth = 0.0f;  ///< field-of-view glide, fraction per second
    float aimSpeed = 0.0f;    ///< weapon position glide, fraction per second
    glm::vec3 WeaponPosition{0.0f};
    glm::vec3 WeaponAimPosition{0.0f};
    glm::vec3 animatedCameraPosition{0.0f};
    glm::vec3 animatedCameraAimPosition{0.0f};
    bool HasAlternateFireMode = false;  ///< X switches a second fire mode
    bool singleFireWeapon = false;      ///< one shot per press
    bool IsShotgun = false;             ///< its own mode switch; crosshair kept while aiming
    bool isUnarmed = false;             ///< no ammunition text
    bool hasSniperScope = false;        ///< reloads hide the collimator; no flash while aiming
    rg::Ref<rg::GameObject> ShellEjecting;
    rg::Ref<rg::GameObject> Crosshair;
    rg::Ref<rg::GameObject> Collimator;
    rg::Ref<rg::GameObject> Grenade;      ///< the grenade thrower, shown for a moment per throw
    rg::Ref<rg::GameObject> GrenadeSlot;  ///< the grenade counter's object
    rg::Ref<rg::GameObject> Projectile;   ///< the projectile spawner, shown for a moment per shot
    rg::Ref<PlayerMovement> Player;
    float strayFactorAuto = defaultStrayFactor;  ///< spread under rapid fire, per axis of direction

    // Audio sources on the weapon, each with its clip assigned in the level editor.
    rg::Ref<rg::AudioSource> FireSound;
    rg::Ref<rg::AudioSource> DryFireSound;
    rg::Ref<rg::AudioSource> ReloadPart1Sound;
    rg::Ref<rg::AudioSource> ReloadPart2Sound;
    rg::Ref<rg::AudioSource> ReloadPart3Sound;
    rg::Ref<rg::AudioSource> ReloadPart4Sound;
    rg::Ref<rg::AudioSource> ReloadPart5Sound;
    rg::Ref<rg::AudioSource> ReloadPart6Sound;
    rg::Ref<rg::AudioSource> ReloadPart7Sound;
    rg::Ref<rg::AudioSource> ReloadPart8Sound;
    rg::Ref<rg::AudioSource> CockSound;
    rg::Ref<rg::AudioSource> RetrieveSound;
    rg::Ref<rg::AudioSource> PutawaySound;
    rg::Ref<rg::AudioSource> ZoomSound;  ///< played by no callback
    rg::Ref<rg::AudioSource> MeleeSound;
    rg::Ref<rg::AudioSource> SwitchSound;
    rg::Ref<rg::AudioSource> BoltPart1Sound;
    rg::Ref<rg::AudioSource> BoltPart2Sound;
    rg::Ref<rg::AudioSource> FlapPart1Sound;
    rg::Ref<rg::AudioSource> FlapPart2Sound;
    rg::Ref<rg::AudioSource> SlideSound;
    rg::Ref<rg::AudioSource> RemovingSafetyPin;
    rg::Ref<rg::AudioSource> Throw;

    // --- run time ---
    int clip = 0;                        ///< rounds in the clip; AmmoQuantity on the first frame
    rg::Ref<rg::GameObject> Weapon;      ///< own object
    rg::Ref<rg::Camera> animatedCamera;  ///< the main camera, from the first frame
    int normalFOV = 0;                   ///< its field of view then, truncated
    rg::Ref<game::GrenadeSlot> grendateSlot;
    rg::Ref<rg::Text> grenadeAmmoText;
    rg::Ref<rg::Image> grenadeStrength;  ///< throw-strength meter, fill 0 to 1
    bool prepStrength = false;           ///< the meter is charging
    rg::Ref<rg::Text> weaponAmmoText;
    rg::Ref<rg::Image> weaponIconHolder;
    double lastThrow = 0.0;      ///< wall-clock seconds when the last throw animation began
    float lastFireTime = -1.0f;  ///< game time of the last shot; -1 before the first
    /// The state flags, in declared order (`isZoomed` among them).
    GunStateFlags flags;

    // --- called by the carousel, the level flow and the HUD ---
    /// Adopts `ammoText` unless a label is set already; the holder shows `gunIcon` when both exist.
    void InitGraphics(rg::Text* ammoText, rg::Image* gunIconHolder);
    rg::SpriteRef GetSprite() const { return gunIcon; }
    /// The wave director's reload request at a new wave ends here: nothing happens.
    void ReloadGun() {}
    /// Hides the collimator and the crosshair, clears every flag but `isZoomed` and `isEmpty`,
    /// and switches off the weapon's object and the grenade slot.
    void Deactivation();
    void ShowCollimator();
    void HideCollimator();

    // --- animation callbacks (called by clip events, by name) ---
    /// The shot: a pooled bullet from the camera, the spread, the muzzle flash, one round less.
    /// A failure on the way is logged as "ERROR PlayFireSound()" and ends the shot there.
    void PlayFireSound();
    void AddSingleFireEffects();
    void AddProjectile();
    void ThrowGrenade();
    void HitTargetWhenZoomed();
    void AutoFireAmmoCounter() {}
    void SingleFireAmmoCounter() {}
    void HitATarget() {}
    void AddAmmo();
    void AddShotgunAmmo();
    void PlayReloadLoop();
    void ReloadToIdle();
    void EndReloadToIdle();
    void DryFireToIdle();
    void GrenadeThrowToIdle();
    void MeleeAttackToIdle();
    void CrouchToIdle();
    void AltFireToIdle();
    void AltZoomFireToIdle();
    void JumpToIdle();
    void DisableSelectAnim();
    void AltToChangeLayerWeight();
    void AltFromChangeLayerWeight();
    void PlayFootsteps();
    void PlayJumpSound();
    void PlayCrouchSound();
    void PlayReloadPart1Sound();
    void PlayReloadPart2Sound();
    void PlayReloadPart3Sound();
    void PlayReloadPart4Sound();
    void PlayReloadPart5Sound();
    void PlayReloadPart6Sound();
    void PlayReloadPart7Sound();
    void PlayReloadPart8Sound();
    void PlayCockSound();
    void PlayMeleeSound();
    void PlayPutawaySound();
    void PlayRetrieveSound();
    void PlaySwitchSound();
    void PlayBoltPart1Sound();
    void PlayBoltPart2Sound();
    void PlayFlapPart1Sound();
    void PlayFlapPart2Sound();
    void PlaySlideSound();
    void PlayRemovingSafetyPin();
    void PlayThrow();

    void awake() override;
    /// The first frame's set-up (grenade counter and meter, the half turn, hidden pieces, clip).
    void start() override;
    /// The eight frame steps, in order.
    void update() override;
    /// The clip count in `weaponAmmoText`, unless unarmed.
    void on_gui() override;

    static void describe(rg::TypeBuilder<Gun_Controller>& t);

private:
    /// What the input layer says this frame.
    struct Buttons {
        bool fire1 = false, fire1Down = false;
        bool fire2 = false, fire2Down = false;
        bool fire3Down = false, fire3Up = false;
        bool reloadDown = false;
        bool xDown = false;
        bool pointerUp = false;
    };
    Buttons read_buttons();
    int grenade_count() const;

    // frame steps (gun_controller.cpp)
    void charge_strength();
    void switch_mode(const Buttons& in);
    void apply_input_rules(const Buttons& in);
    void glide_aim();
    void show_grenade_slot();
    void empty_reload();

    // parameter rows (gun_controller_params.cpp)
    void write_rest_row();
    void write_parameter_rows();
    bool state_is(std::string_view name) const;
    void set_params(std::initializer_list<std::string_view> on, std::initializer_list<std::string_view> off);

    /// Returns to rest: aiming if "Fire2" is held, else at the hip.
    void rest();
    void play_source(const rg::Ref<rg::AudioSource>& source);
    void set_shown(const rg::Ref<rg::GameObject>& object, bool shown);
    void start_fire_sound_stop();
    void start_mode_switch_delay();
    /// The shot's steps from the sound on; false when a piece is missing.
    bool fire_shot();

    // timed routines (gun_controller_routines.cpp)
    rg::Routine FireSoundStop();
    rg::Routine ModeSwitchDelay();
    rg::Routine ShowFor(rg::Ref<rg::GameObject> object, double seconds);
    rg::Routine HideMuzzleAfter(double seconds);
    rg::Routine ThrowGrenadeRoutine();
    rg::Routine WaitZoomedHit();

    rg::Ref<rg::TouchControls> controls_;
};

}  // namespace game
