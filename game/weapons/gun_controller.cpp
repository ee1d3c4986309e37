// Gun_Controller: the first frame, the frame step (input rules, aiming glide, grenade slot,
// automatic empty reload) and the calls the carousel makes. The parameter rows are in
// gun_controller_params.cpp, the clip callbacks in gun_controller_callbacks.cpp.

#include "game/weapons/gun_controller.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"
#include "game/weapons/grenade_slot.hpp"

namespace game {

namespace {
/// The touch-control layer's virtual buttons the weapon reads (the desktop keys map onto them).
namespace buttons {
constexpr std::string_view Fire1 = "Fire1";  // fire
constexpr std::string_view Fire2 = "Fire2";  // aim
constexpr std::string_view Fire3 = "Fire3";  // grenade
constexpr std::string_view Reload = "Reload";
}  // namespace buttons

/// Moves `from` toward `to` by the fraction `t`, at most all the way.
float glide(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
// Clamping the fraction keeps a long frame from overshooting: a step of 0.2 seconds at speed 8
// gives 1.6, which is cut to 1 and lands on the target.
glm::vec3 glide(const glm::vec3& from, const glm::vec3& to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void Gun_Controller::awake() { lastThrow = engine().time().wall_clock(); }

void Gun_Controller::start() {
    // Inside the class the field GrenadeSlot hides the type of the same name, so the component
    // type needs its namespace in front.
    if (GrenadeSlot) grendateSlot = GrenadeSlot->get<game::GrenadeSlot>();

    rg::World& world = engine().world();
    if (rg::GameObject* meter = world.find_with_tag(tags::GrenadeStrength)) grenadeStrength = meter->get<rg::Image>();
    if (grenadeStrength) {
        grenadeStrength->set_fill_amount(0.0f);
    } else {
        engine().log().warning("Gun_Controller on '" + game_object().name() +
                               "': no image tagged \"Grenade Strength\"; the throw-strength meter stays unshown");
    }
    prepStrength = false;
    if (rg::GameObject* count = world.find_with_tag(tags::GrenadeAmmo)) grenadeAmmoText = count->get<rg::Text>();
    if (grenadeAmmoText && grendateSlot) grenadeAmmoText->text = std::to_string(grendateSlot->grenadeQuantity);

    transform().rotate({0.0f, -180.0f, 0.0f});

    set_shown(Collimator, false);
    set_shown(ShellEjecting, false);
    set_shown(Grenade, false);
    set_shown(Projectile, false);

    // The weapon starts with a full clip, whatever the field held before.
    clip = AmmoQuantity;
    Weapon = &game_object();
    animatedCamera = rg::Camera::main(engine());
    // This is the view angle that glide_aim() returns to after aiming. It is kept as a whole
    // number, so 60.5 is stored as 60.
    if (animatedCamera) normalFOV = static_cast<int>(animatedCamera->field_of_view);
}

void Gun_Controller::update() {
    // These three hold for one frame and must be raised again by the input rules. AltZoomFire is
    // not among them; the rules clear it themselves.
    flags.Fire = false;
    flags.AltFire = false;
    flags.ZoomFire = false;

    // The order of these steps matters. The strength is charged before the rules can end the
    // charge, and the mode is switched before the rules read it to choose automatic or single
    // fire. The aiming step needs the flags the rules have settled, and the parameter rows are
    // written after both. empty_reload() comes last, so the flags it sets are raised after this
    // frame's rows are written.
    const Buttons in = read_buttons();
    charge_strength();
    if (HasAlternateFireMode) switch_mode(in);
    apply_input_rules(in);
    glide_aim();
    write_parameter_rows();
    show_grenade_slot();
    empty_reload();
}

Gun_Controller::Buttons Gun_Controller::read_buttons() {
    // The lookup is repeated each frame until it succeeds, so a control layer that appears later
    // is still picked up. Until then the button fields keep the values they start with.
    if (!controls_) controls_ = rg::TouchControls::find(engine().world());
    Buttons in;
    if (const rg::TouchControls* c = controls_.get()) {
        in.fire1 = c->button(buttons::Fire1);
        in.fire1Down = c->button_down(buttons::Fire1);
        in.fire2 = c->button(buttons::Fire2);
        in.fire2Down = c->button_down(buttons::Fire2);
        in.fire3Down = c->button_down(buttons::Fire3);
        in.fire3Up = c->button_up(buttons::Fire3);
        in.reloadDown = c->button_down(buttons::Reload);
    }
    const rg::Input& input = engine().input();
    in.xDown = input.key_down(rg::Key::x);
    // A release of the left mouse button and the end of any touch count alike, even if that finger
    // was not on the fire button.
    in.pointerUp = input.mouse_button_up(rg::MouseButton::left);
    for (const rg::Touch& touch : input.touches())
        if (touch.phase == rg::TouchPhase::ended) in.pointerUp = true;
    return in;
}

int Gun_Controller::grenade_count() const { return grendateSlot ? grendateSlot->grenadeQuantity : 0; }

void Gun_Controller::charge_strength() {
    // Without a meter nothing is charged, and the multiplier keeps the 1.0 it was given when the
    // button went down.
    if (!prepStrength || !grenadeStrength) return;
    if (grenadeStrength->fill_amount >= 1.0f) return;
    // The meter fills by the frame's seconds, so it is full after one second; holding for 0.4
    // seconds gives a multiplier of about 0.4. The last step can pass 1, which is why the clamped
    // amount is stored. The multiplier sits in engine-wide shared state and not in this weapon.
    grenadeStrength->set_fill_amount(grenadeStrength->fill_amount + engine().time().delta_time());
    engine().shared<Gun_Controller>().buttonMultipler_ = grenadeStrength->clamped_fill_amount();
}

void Gun_Controller::switch_mode(const Buttons& in) {
    if (!in.xDown) return;
    GunStateFlags& f = flags;
    // Other weapons flip SwitchToAlt1 at each press and stop here. The shotgun below refuses the
    // switch while it is moving fast or reloading.
    if (!IsShotgun) {
        f.AltToAndFrom = true;
        start_mode_switch_delay();
        f.Idle = true;
        f.Select = false;
        f.SwitchToAlt1 = !f.SwitchToAlt1;
        return;
    }
    if (f.FastMove || f.Reload || f.EmptyReload) return;
    // SwitchToAlt2 holds the current mode, while AlternateTo and AlternateFrom give the direction
    // of the change; after a switch exactly one of those two is set.
    if (f.SwitchToAlt2) {
        f.AlternateTo = false;
        f.SwitchToAlt2 = false;
        f.AlternateFrom = true;
    } else {
        f.AlternateTo = true;
        f.SwitchToAlt2 = true;
        f.AlternateFrom = false;
    }
    f.Idle = false;
    f.Select = false;
    start_mode_switch_delay();
}

void Gun_Controller::apply_input_rules(const Buttons& in) {
    // The rules run from top to bottom and a later one overrides an earlier one, so their order is
    // part of the behaviour. With an automatic weapon, five rounds and the trigger held while
    // aiming, the hip rule first sets Fire; the aiming rule further down then sets ZoomFire and
    // clears Fire again.
    GunStateFlags& f = flags;
    const bool full = clip == AmmoQuantity;
    const bool rounds = clip > 0;
    const bool noRounds = clip == 0;
    const bool reserve = AmmoReserve > 0;
    const bool noReserve = AmmoReserve == 0;
    const bool automatic = !f.SwitchToAlt1 && !singleFireWeapon;

    // 1, 2: reload at the hip
    if ((in.reloadDown && full) || noReserve) {
        // With no reserve this branch is taken every frame, even without the button.
        f.EmptyReload = f.Reload = false;
        f.Idle = true;
    } else if (in.reloadDown && rounds) {
        f.ZoomIdle = f.ZoomMove = f.Idle = f.Move = f.Fire = f.AltFire = f.AltZoomFire = false;
        f.Reload = true;
        if (hasSniperScope) HideCollimator();
    }
    // 3 to 6: the trigger at the hip
    if (in.fire1 && noRounds && reserve) {
        start_fire_sound_stop();
        f.AltFire = f.AltZoomFire = f.ZoomFire = f.Fire = f.Idle = f.Move = f.ZoomIdle = f.ZoomMove = f.Select = false;
        f.EmptyReload = true;
    } else if (in.fire1 && rounds && !f.isEmpty) {
        // An automatic weapon fires as long as the button is held. A single-fire one reacts only
        // in the frame of the press, so each shot needs a new press.
        if (automatic) {
            f.Fire = true;
            f.FastMove = f.EmptyReload = f.Select = false;
        } else if (in.fire1Down) {
            f.AltFire = true;
            f.EmptyReload = f.FastMove = f.Select = false;
        }
    }
    // 6, 7
    if (in.fire1 && noRounds && noReserve) {
        start_fire_sound_stop();
        f.isEmpty = true;
        f.Fire = f.AltFire = f.ZoomFire = f.AltZoomFire = false;
    } else if (in.pointerUp) {
        f.Idle = true;
    }
    // 8
    if (in.fire1Down && noRounds && noReserve && FireSound) FireSound->stop();
    // 9: aim toggle
    if (in.fire2Down) {
        f.ZoomFire = f.AltZoomFire = false;
        // ZoomIdle is itself the aiming state that the toggle reads. The toggle stands before the
        // aimed-fire rules, so pressing aim and fire in the same frame already counts as an aimed
        // shot.
        if (f.ZoomIdle) {
            f.ZoomMove = f.ZoomIdle = false;
            f.Idle = true;
        } else {
            f.Idle = f.FastMove = f.ZoomMove = false;
            f.ZoomIdle = true;
        }
    }
    // 10 to 12: the trigger while aiming
    if (in.fire1 && f.ZoomIdle && rounds && !f.isEmpty) {
        if (automatic) {
            f.ZoomFire = true;
            f.AltZoomFire = f.Fire = f.AltFire = f.ZoomMove = f.Idle = f.Move = f.Select = f.FastMove = false;
        } else if (in.fire1Down) {
            f.AltZoomFire = true;
            f.ZoomFire = f.Fire = f.AltFire = f.ZoomMove = f.Idle = f.Move = f.Select = false;
        }
    } else {
        // update() does not reset this flag, so a single aimed shot keeps it while the trigger is
        // held. It falls here once the trigger is released, the aim ends or the clip is empty.
        f.AltZoomFire = false;
    }
    // 13 to 15: an empty weapon while aiming
    if (in.fire1 && f.ZoomIdle && noRounds && noReserve) {
        start_fire_sound_stop();
        f.Move = f.ZoomFire = f.AltZoomFire = f.EmptyReload = false;
        f.ZoomIdle = true;
    }
    if (in.fire1Down && f.ZoomIdle && noRounds && noReserve && FireSound) FireSound->stop();
    if (in.fire1 && f.ZoomIdle && noRounds && reserve) {
        start_fire_sound_stop();
        f.ZoomMove = f.ZoomFire = f.AltZoomFire = f.Idle = f.Move = false;
        f.EmptyReload = true;
    }
    // 16, 17: reload while aiming
    if (in.fire2 && in.reloadDown && full) {
        f.EmptyReload = f.Reload = false;
        // Rule 1 has already set Idle for this press. With ZoomIdle set as well, glide_aim() takes
        // the aimed path, unless ReloadLoop or EndReload is set, and clears Idle there.
        f.ZoomIdle = true;
    } else if (f.ZoomIdle && in.reloadDown && rounds) {
        start_fire_sound_stop();
        f.ZoomMove = f.ZoomFire = f.AltZoomFire = f.Idle = f.Move = false;
        f.Reload = true;
        if (hasSniperScope) HideCollimator();
    }
    // 18: dry fire
    if (in.fire1Down && f.isEmpty) {
        f.DryFire = true;
        play_source(DryFireSound);
    }
    // 19, 20: the grenade, charged while "Fire3" is down
    const int grenades = grenade_count();
    // The label drops at the press, but the slot's count is not touched here: with three grenades
    // the text reads 2 while the slot still holds 3. The throw flag is raised only at the release.
    if (in.fire3Down && grenades > 0) {
        if (grenadeAmmoText) grenadeAmmoText->text = std::to_string(grenades - 1);
        f.Select = f.Idle = f.GrenadeThrow = false;
        engine().shared<Gun_Controller>().buttonMultipler_ = 1.0f;
        prepStrength = true;
    } else if (in.fire3Up && grenades > 0) {
        prepStrength = false;
        f.Idle = f.GrenadeThrow = true;
        if (grenadeStrength) grenadeStrength->set_fill_amount(0.0f);
    }
}

void Gun_Controller::glide_aim() {
    GunStateFlags& f = flags;
    // A reload in any of its stages overrides the aim flags, so the view goes back to the hip
    // while it lasts.
    const bool reloading = f.EmptyReload || f.Reload || f.ReloadLoop || f.EndReload;
    f.isZoomed = !reloading && (f.ZoomIdle || f.ZoomMove || f.ZoomFire || f.AltZoomFire || f.ZoomCrouch);

    const float dt = engine().time().delta_time();
    rg::Camera* camera = animatedCamera.get();
    ZoomState& shared = engine().shared<Gun_Controller>();
    if (f.isZoomed) {
        shared.zoomed_ = true;
        if (!IsShotgun) set_shown(Crosshair, false);
        if (camera) {
            // The fraction applies to the distance still left, so the motion slows as it nears the
            // target. From 60 toward 30 with a fraction of 0.1 the view angle goes to 57, then to
            // 54.3. The camera's position, in contrast, jumps at once.
            camera->field_of_view = glide(camera->field_of_view, static_cast<float>(zoom), dt * zoomSmooth);
            camera->transform().set_local_position(animatedCameraAimPosition);
        }
        transform().set_local_position(glide(transform().local_position(), WeaponAimPosition, dt * aimSpeed));
        f.Idle = f.Move = f.FastMove = false;
        return;
    }
    shared.zoomed_ = false;
    set_shown(Crosshair, true);
    if (camera) {
        camera->field_of_view = glide(camera->field_of_view, static_cast<float>(normalFOV), dt * zoomSmooth);
        camera->transform().set_local_position(animatedCameraPosition);
    }
    transform().set_local_position(glide(transform().local_position(), WeaponPosition, dt * aimSpeed));
    // A reload also comes through here, so it ends the aim instead of pausing it.
    f.ZoomFire = f.ZoomIdle = f.ZoomMove = f.AltZoomFire = false;
    if (f.Idle) write_rest_row();
}

void Gun_Controller::show_grenade_slot() {
    set_shown(GrenadeSlot, true);
    // Has to run after glide_aim(), which shows the crosshair again in each frame without aiming.
    if (engine().shared<GameManager>().reloading) set_shown(Crosshair, false);
}

void Gun_Controller::empty_reload() {
    GunStateFlags& f = flags;
    // Starts the reload without a trigger press once the clip is at zero and at least one round is
    // in reserve. A shot flagged in this frame postpones it, and a running empty reload is not
    // started again.
    if (f.Fire || f.EmptyReload || clip != 0 || AmmoReserve < 1) return;
    f.Fire = f.Move = f.AltFire = f.AltZoomFire = f.ZoomFire = f.ZoomMove = f.Idle = f.Select = f.ZoomIdle = false;
    f.EmptyReload = true;
}

void Gun_Controller::on_gui() {
    if (isUnarmed || !weaponAmmoText) return;
    weaponAmmoText->text = std::to_string(clip);
}

void Gun_Controller::InitGraphics(rg::Text* ammoText, rg::Image* gunIconHolder) {
    // The first text given is kept on later calls, while the icon holder gets this weapon's sprite
    // each time.
    if (!weaponAmmoText) weaponAmmoText = ammoText;
    if (gunIconHolder && gunIcon.set()) gunIconHolder->sprite = gunIcon;
}

void Gun_Controller::Deactivation() {
    HideCollimator();
    // These two flags survive the reset, so a weapon put away empty is still marked empty when it
    // is taken out again.
    const bool zoomed = flags.isZoomed;
    const bool empty = flags.isEmpty;
    flags = {};
    flags.isZoomed = zoomed;
    flags.isEmpty = empty;
    set_shown(Crosshair, false);
    game_object().set_active(false);
    set_shown(GrenadeSlot, false);
}

void Gun_Controller::ShowCollimator() { set_shown(Collimator, true); }
void Gun_Controller::HideCollimator() { set_shown(Collimator, false); }

void Gun_Controller::set_shown(const rg::Ref<rg::GameObject>& object, bool shown) {
    // An unset reference is skipped, so callers can pass optional parts without a test of their
    // own.
    if (object) object->set_active(shown);
}

void Gun_Controller::play_source(const rg::Ref<rg::AudioSource>& source) {
    if (source) source->play();
}

void Gun_Controller::rest() {
    // Holding the aim button goes back to aiming; without a control layer the weapon goes to Idle.
    const rg::TouchControls* c = controls_.get();
    if (c && c->button(buttons::Fire2))
        flags.ZoomIdle = true;
    else
        flags.Idle = true;
}

void Gun_Controller::start_fire_sound_stop() {
    // Deactivation() switches this object off, so the routine is started only while the object and
    // its parents are active.
    if (game_object().active_in_hierarchy()) start_routine(FireSoundStop());
}

void Gun_Controller::start_mode_switch_delay() {
    if (game_object().active_in_hierarchy()) start_routine(ModeSwitchDelay());
}

}  // namespace game
