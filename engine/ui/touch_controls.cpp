/*
 * Merges finger holds, keys and mouse buttons into one state per virtual button name, and look
 * drags plus locked mouse motion into the look axes. TouchButton and LookArea find their
 * TouchControls and push presses, releases and drags into `holds_`, `went_down` and
 * `pending_look_`; `read_frame` then settles these into the values the queries return. Pointer
 * events must reach the widgets before `read_frame` runs, or they count one frame later. The codec
 * at the top converts a ButtonBinding to and from JSON.
 */
#include "engine/ui/touch_controls.hpp"
#include "engine/ui/touch_controls_codec.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui_system.hpp"

namespace rg {

// Returns an error text, or an empty string on success. `v` is reset and filled as the checks go,
// so after an error it may hold a partial binding.
std::string FieldCodec<ButtonBinding>::read(const json& j, ButtonBinding& v, FieldReadContext&) {
    if (!j.is_object()) return codec_detail::expected("{\"button\": name, \"key\" or \"mouse\": name}", j);
    v = ButtonBinding{};
    for (const auto& [member, value] : j.items())
        if (member != "button" && member != "key" && member != "mouse") return "unknown member \"" + member + "\"";
    const auto button = j.find("button");
    if (button == j.end() || !button->is_string() || button->get<std::string>().empty())
        return "a binding needs \"button\": a virtual button name";
    v.button = button->get<std::string>();
    const auto key = j.find("key");
    const auto mouse = j.find("mouse");
    // The two tests are equal when both members are missing or both are present, so either case is
    // refused. A member set to null still counts as present and fails the string check below.
    if ((key == j.end()) == (mouse == j.end())) return "a binding needs exactly one of \"key\" and \"mouse\"";
    if (key != j.end()) {
        if (!key->is_string()) return codec_detail::expected("a key name", *key);
        v.key = key_from_name(key->get<std::string>());
        if (!v.key) return "unknown key \"" + key->get<std::string>() + "\"";
    } else {
        if (!mouse->is_string()) return codec_detail::expected("\"left\", \"right\" or \"middle\"", *mouse);
        v.mouse = mouse_button_from_name(mouse->get<std::string>());
        if (!v.mouse) return "unknown mouse button \"" + mouse->get<std::string>() + "\"";
    }
    return {};
}

json FieldCodec<ButtonBinding>::write(const ButtonBinding& v) {
    json out{{"button", v.button}};
    if (v.key) out["key"] = std::string(key_name(*v.key));
    if (v.mouse) out["mouse"] = std::string(mouse_button_name(*v.mouse));
    return out;
}

// The initialisers are positional: button, key, mouse. Each entry fills exactly one of the last
// two, the same rule the codec's `read` enforces.
std::vector<ButtonBinding> default_button_bindings() {
    return {
        ButtonBinding{"Fire1", std::nullopt, MouseButton::left},
        ButtonBinding{"Fire2", std::nullopt, MouseButton::right},
        ButtonBinding{"Fire3", Key::g, std::nullopt},
        ButtonBinding{"Reload", Key::r, std::nullopt},
    };
}

// --- TouchControls ---

TouchControls* TouchControls::find(const World& world) {
    // An object with the default name but no TouchControls on it does not end the search; the
    // lookup by type still runs.
    if (GameObject* named = world.find(default_object_name))
        if (auto* controls = named->get<TouchControls>()) return controls;
    return world.find_object_of_type<TouchControls>();
}

// Adds an idle state for a new name. That can reallocate `states_`, so a reference returned
// earlier must not be kept across another call.
TouchControls::ButtonState& TouchControls::state_of(std::string_view name) {
    for (ButtonState& s : states_)
        if (s.name == name) return s;
    states_.push_back(ButtonState{std::string(name)});
    return states_.back();
}

// Unlike `state_of`, a lookup here adds nothing, so queries for unknown names do not grow
// `states_`.
const TouchControls::ButtonState* TouchControls::find_state(std::string_view name) const {
    for (const ButtonState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool TouchControls::button(std::string_view name) const {
    const ButtonState* s = live() ? find_state(name) : nullptr;
    return s && s->held;
}

bool TouchControls::button_down(std::string_view name) const {
    const ButtonState* s = live() ? find_state(name) : nullptr;
    return s && s->down;
}

bool TouchControls::button_up(std::string_view name) const {
    const ButtonState* s = live() ? find_state(name) : nullptr;
    return s && s->up;
}

float TouchControls::axis(std::string_view name) const {
    if (!live()) return 0.0f;
    const float unit = Input::pixels_per_mouse_axis_unit;
    if (name == "Mouse X") return (frame_look_.x + frame_mouse_.x) / unit;
    if (name == "Mouse Y") return (frame_look_.y + frame_mouse_.y) / unit;
    // Input's own value already holds the look drags added by read_frame; only the two mouse
    // axes are counted here.
    return engine().input().axis(name);
}

bool TouchControls::key(Key k) const { return live() && engine().input().key(k); }
bool TouchControls::key_down(Key k) const { return live() && engine().input().key_down(k); }
bool TouchControls::key_up(Key k) const { return live() && engine().input().key_up(k); }

// Records one hold per press, so several pointers can hold the same name. `went_down` remembers
// the press even if `release` removes the hold before the next `read_frame`.
void TouchControls::press(const std::string& name, int pointer) {
    if (!live()) return;
    holds_.push_back(Hold{name, pointer});
    state_of(name).went_down = true;
}

// Removes one hold matching both name and pointer, leaving other fingers on the same button. It
// works while the layer is off too, and a hold already cleared is simply not found.
void TouchControls::release(const std::string& name, int pointer) {
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [&](const Hold& h) { return h.name == name && h.pointer == pointer; });
    if (it != holds_.end()) holds_.erase(it);
}

void TouchControls::add_look(glm::vec2 pixels) {
    if (live()) pending_look_ += pixels;
}

void TouchControls::read_frame(Input& input, const UiSystem& ui) {
    if (!live()) {
        // Only the names survive. A finger still down must press again to hold its button after
        // the layer comes back, while a mapped key still held reads as a new press.
        for (ButtonState& s : states_) s = ButtonState{s.name};
        holds_.clear();
        pending_look_ = frame_look_ = frame_mouse_ = glm::vec2(0.0f);
        return;
    }
    // Where a mouse press landed is decided once, on the frame it goes down, so sliding off a
    // widget with the button held does not start a shot.
    for (std::size_t i = 0; i < mouse_button_count; ++i) {
        const auto b = static_cast<MouseButton>(i);
        if (!input.mouse_button_down(b)) continue;
        // The look area covers the screen behind the buttons: a click there is a shot.
        const GameObject* hit = ui.widget_under(input.mouse_position());
        mouse_on_ui_[i] = hit && !hit->get_in_parent<LookArea>();
    }
    // States for all mapped names are created before the loop below, which iterates `states_` and
    // so must not add to it.
    for (const ButtonBinding& binding : key_map) state_of(binding.button);
    for (ButtonState& s : states_) {
        // The sources are combined with "or": the button stays held until the last finger, key or
        // mouse button holding it lets go.
        bool held = std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.name == s.name; });
        bool went_down = s.went_down;
        for (const ButtonBinding& binding : key_map) {
            if (binding.button != s.name) continue;
            if (binding.key) {
                held = held || input.key(*binding.key);
                went_down = went_down || input.key_down(*binding.key);
            } else if (binding.mouse && !mouse_on_ui_[static_cast<std::size_t>(*binding.mouse)]) {
                held = held || input.mouse_button(*binding.mouse);
                went_down = went_down || input.mouse_button_down(*binding.mouse);
            }
        }
        // A tap between two frames has `s.held` false, `held` false and `went_down` true, so down
        // and up both read true and held reads false. If a second finger presses while the first
        // holds, `s.held` is true and no new down is reported; when one of them lifts, `held`
        // stays true and no up is reported. `s.held` must be overwritten after both lines, as they
        // need last frame's value.
        s.down = !s.held && (held || went_down);
        s.up = (s.held || went_down) && !held;
        s.held = held;
        s.went_down = false;
    }
    // Cleared after the states are settled, so a click pressed and released within one frame on a
    // widget is still ignored above.
    for (std::size_t i = 0; i < mouse_button_count; ++i)
        if (!input.mouse_button(static_cast<MouseButton>(i))) mouse_on_ui_[i] = false;

    // Drags gathered since the last call become this frame's value; any arriving later wait for
    // the next call, which keeps `axis` steady in between.
    frame_look_ = pending_look_;
    pending_look_ = glm::vec2(0.0f);
    frame_mouse_ = pointer_locked_ ? input.mouse_delta() : glm::vec2(0.0f);
    const float unit = Input::pixels_per_mouse_axis_unit;
    if (frame_look_.x != 0.0f) input.add_axis("Mouse X", frame_look_.x / unit);
    if (frame_look_.y != 0.0f) input.add_axis("Mouse Y", frame_look_.y / unit);
}

// Drops holds, look motion and button states at once, without waiting for `read_frame`. The names
// in `states_` and the pointer lock are kept.
void TouchControls::on_disable() {
    holds_.clear();
    pending_look_ = frame_look_ = frame_mouse_ = glm::vec2(0.0f);
    for (ButtonState& s : states_) s = ButtonState{s.name};
}

void TouchControls::describe(TypeBuilder<TouchControls>& t) {
    t.field("key_map", &TouchControls::key_map).doc("keys and mouse buttons that hold virtual buttons on desktop");
}

// --- TouchButton ---

void TouchButton::describe(TypeBuilder<TouchButton>& t) { t.field("button", &TouchButton::button); }

// A layer above the button wins over the world lookup, so with several layers each button feeds
// its own. It is looked up on each call, so no pointer to a layer is kept.
TouchControls* TouchButton::controls() const {
    if (auto* above = game_object().get_in_parent<TouchControls>()) return above;
    const World* world = game_object().world();
    return world ? TouchControls::find(*world) : nullptr;
}

bool TouchButton::accepts_pointer() const {
    const TouchControls* c = controls();
    return c && c->is_active_and_enabled();
}

// The pointer is remembered only when a layer was found, so `is_held` stays false for a button
// without one.
void TouchButton::pointer_down(const PointerEvent& event) {
    if (TouchControls* c = controls()) {
        pointers_.push_back(event.pointer);
        c->press(button, event.pointer);
    }
}

void TouchButton::pointer_up(const PointerEvent& event, bool) {
    std::erase(pointers_, event.pointer);
    if (TouchControls* c = controls()) c->release(button, event.pointer);
}

// Releases each finger still on the button, which would otherwise keep the virtual button held. A
// later `pointer_up` for the same finger then finds no hold and changes nothing.
void TouchButton::on_disable() {
    TouchControls* c = controls();
    for (int pointer : pointers_)
        if (c) c->release(button, pointer);
    pointers_.clear();
}

// --- LookArea ---

void LookArea::describe(TypeBuilder<LookArea>& t) { t.field("sensitivity", &LookArea::sensitivity).min(0); }

TouchControls* LookArea::controls() const {
    if (auto* above = game_object().get_in_parent<TouchControls>()) return above;
    const World* world = game_object().world();
    return world ? TouchControls::find(*world) : nullptr;
}

bool LookArea::accepts_pointer() const {
    const TouchControls* c = controls();
    return c && c->is_active_and_enabled();
}

void LookArea::pointer_drag(const PointerEvent& event) {
    // Mouse motion reaches the look axes through `frame_mouse_` while the pointer is locked;
    // counting the drag here as well would add it twice.
    if (event.pointer == UiSystem::mouse_pointer) return;
    // A negative sensitivity counts as 0, so it stops the view and does not reverse it.
    if (TouchControls* c = controls()) c->add_look(event.delta * std::max(0.0f, sensitivity));
}

}  // namespace rg
