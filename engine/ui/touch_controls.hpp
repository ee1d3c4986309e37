#pragma once
/// The touch-control layer: named virtual buttons and the look axes, fed by on-screen widgets
/// on phones and tablets and by the keyboard and mouse on desktop, so game code asks one
/// place ("is Fire1 held?") whatever the device.
///
/// Setup: a panel object, named "TouchControls" by default (`TouchControls::find` looks it up
/// by that name, then by type), carries the TouchControls component; under it sit
/// TouchButton widgets (each bound to a virtual button name) and a LookArea widget (drags on
/// it turn the view). All of them need an Image (with raycast_target) to catch touches.
///
/// Every frame the UI system routes the touches (a finger on a TouchButton holds its
/// button until that finger lifts, wherever it slides; each finger on its own, so one can
/// hold Fire1 while another drags the look area), then calls `read_frame`, which settles the
/// virtual buttons for the frame. Queries are then steady for the rest of the frame.
///
/// Desktop: `key_map` maps keys and mouse buttons to virtual buttons; the default maps the
/// left mouse button to "Fire1", the right to "Fire2", G to "Fire3" and R to "Reload". A
/// mouse press that lands on a widget other than the look area does not fire (clicking a
/// pause button does not shoot).
/// Mouse motion feeds "Mouse X"/"Mouse Y" only while the pointer is locked (a free cursor is
/// for menus).
///
/// Switched off (`set_enabled(false)`), the layer reads as idle: no button held, down or up,
/// every axis 0 and every key up; touches on its widgets are taken and do nothing. Its panel
/// stays visible: deactivate the panel object to hide it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class Input;
class UiSystem;
class World;

/// A key or a mouse button that holds a virtual button. In content:
/// `{"button": "Fire3", "key": "g"}` or `{"button": "Fire1", "mouse": "left"}` (the codec is in
/// touch_controls_codec.hpp).
struct ButtonBinding {
    std::string button;
    std::optional<Key> key;
    std::optional<MouseButton> mouse;
    friend bool operator==(const ButtonBinding&, const ButtonBinding&) = default;
};

/// Left mouse → "Fire1", right mouse → "Fire2", G → "Fire3", R → "Reload".
std::vector<ButtonBinding> default_button_bindings();

class TouchControls : public Behaviour {
public:
    static constexpr std::string_view default_object_name = "TouchControls";

    /// The desktop bindings; a scene replaces the whole list by writing `key_map`.
    std::vector<ButtonBinding> key_map = default_button_bindings();

    /// The layer named "TouchControls" in the world, else the first one found; nullptr if none.
    static TouchControls* find(const World& world);

    // --- virtual buttons (names exact; an unknown name reads false) ---
    /// Held now.
    bool button(std::string_view name) const;
    /// Went down this frame (a tap shorter than a frame reads down and up in the same frame).
    bool button_down(std::string_view name) const;
    /// Came up this frame.
    bool button_up(std::string_view name) const;

    // --- axes ---
    /// "Mouse X"/"Mouse Y": this frame's look drags plus, while the pointer is locked, mouse
    /// motion, both in pixels ÷ Input::pixels_per_mouse_axis_unit. Any other name
    /// ("Horizontal", "Vertical", ...) reads Input's axis of that name.
    float axis(std::string_view name) const;

    // --- keys, passed through from Input ---
    bool key(Key k) const;
    bool key_down(Key k) const;
    bool key_up(Key k) const;

    /// Desktop pointer lock: while locked the mouse looks around. Starts unlocked.
    bool pointer_locked() const { return pointer_locked_; }
    void set_pointer_locked(bool locked) { pointer_locked_ = locked; }

    // --- used by the widgets and the UI system ---
    /// A pointer starts or stops holding a virtual button.
    void press(const std::string& name, int pointer);
    void release(const std::string& name, int pointer);
    /// Look-area drag in pixels, counted in this frame's look axes.
    void add_look(glm::vec2 pixels);
    /// Settles this frame's button states and look axes (and adds the look drags to Input's
    /// "Mouse X"/"Mouse Y" so code reading Input directly sees them too).
    void read_frame(Input& input, const UiSystem& ui);

    void on_disable() override;

    static void describe(TypeBuilder<TouchControls>& t);

private:
    struct ButtonState {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
        bool went_down = false;  // a source went down since the last read_frame
    };
    struct Hold {
        std::string name;
        int pointer;
    };
    ButtonState& state_of(std::string_view name);
    const ButtonState* find_state(std::string_view name) const;
    bool live() const { return is_active_and_enabled(); }

    std::vector<ButtonState> states_;
    std::vector<Hold> holds_;
    /// Mouse buttons whose press landed on a widget, ignored until released.
    bool mouse_on_ui_[mouse_button_count] = {};
    glm::vec2 pending_look_{0.0f};
    glm::vec2 frame_look_{0.0f};
    glm::vec2 frame_mouse_{0.0f};
    bool pointer_locked_ = false;
};

/// An on-screen button of the layer, bound to a virtual button by name. Its enabled flag is
/// its switch: a touch on a disabled TouchButton is taken and does nothing.
class TouchButton : public Behaviour, public PointerHandler {
public:
    std::string button = "Fire1";

    /// Held by some pointer now.
    bool is_held() const { return !pointers_.empty(); }

    bool accepts_pointer() const override;
    void pointer_down(const PointerEvent& event) override;
    void pointer_up(const PointerEvent& event, bool over) override;
    void on_disable() override;

    static void describe(TypeBuilder<TouchButton>& t);

private:
    TouchControls* controls() const;
    std::vector<int> pointers_;
};

/// The part of the layer where dragging a finger turns the view. Mouse drags are left to
/// the pointer lock (see TouchControls).
class LookArea : public Behaviour, public PointerHandler {
public:
    /// Multiplies the drag [Limit: 0 or more].
    float sensitivity = 1.0f;

    bool accepts_pointer() const override;
    void pointer_drag(const PointerEvent& event) override;

    static void describe(TypeBuilder<LookArea>& t);

private:
    TouchControls* controls() const;
};

}  // namespace rg
