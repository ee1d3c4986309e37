#pragma once
/// UiSystem: routes the pointer and touches to widgets, keeps the screen size the canvases
/// cover, and owns the immediate-mode Gui.
///
///     engine.add_system<UiSystem>(engine);
///     engine.system<UiSystem>()->set_screen_size(1920, 1080);
///
/// Every frame, in begin_frame (after input is fed):
///  1. the Gui draw list is cleared;
///  2. the mouse (left button) and every touch are routed, each pointer on its own, so two
///     fingers press two widgets at once (see pointer_handler.hpp for the calls a widget gets);
///  3. enabled buttons re-tint for their state, and the enabled touch-control layers read this
///     frame's input.
///
/// The system never searches the scene: canvases, graphics, buttons and touch-control layers
/// enter its sets (component_set.hpp) as they become active and enabled and leave as they stop
/// being so, so a frame with no interface costs nothing per object in the scene. A widget
/// enabled, disabled or destroyed by a handler during routing counts from the next pointer
/// routed (a destroyed one is passed over at once, though it leaves at the end of the frame).
///
/// Topmost means: on the canvas with the higher sorting order (equal orders: the later canvas
/// in hierarchy order), and within a canvas the graphic drawn last, in hierarchy order (a
/// later sibling over an earlier one, a child over its parent). See graphic.hpp for which
/// graphics catch the pointer. Pointers are tracked by id: `mouse_pointer` for the mouse, the
/// touch id for a finger.

#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine_system.hpp"
#include "engine/object/component.hpp"
#include "engine/object/ref.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

class Engine;
class GameObject;
class Graphic;

class UiSystem : public EngineSystem {
public:
    static constexpr float default_screen_width = 1280.0f;
    static constexpr float default_screen_height = 720.0f;
    /// The pointer id of the mouse (touch ids are the platform's, never this value).
    static constexpr int mouse_pointer = std::numeric_limits<int>::min();

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    /// The screen in pixels; sizes below 1 are taken as 1.
    void set_screen_size(float width, float height);
    float screen_width() const { return screen_width_; }
    float screen_height() const { return screen_height_; }
    UiRect screen_rect() const { return {0.0f, 0.0f, screen_width_, screen_height_}; }

    Gui& gui() { return gui_; }
    const Gui& gui() const { return gui_; }

    /// The object of the topmost graphic catching the pointer at `point` (pixels), or nullptr.
    GameObject* widget_under(glm::vec2 point) const;
    /// True if the pointer (mouse_pointer or a touch id seen this frame) is over a widget now,
    /// or is held on one since its press.
    bool is_pointer_over_ui(int pointer = mouse_pointer) const;

    void begin_frame() override;
    void scene_unloading() override { pointers_.clear(); }

private:
    struct PointerState {
        int id = 0;
        glm::vec2 position{0.0f};
        /// The component that took the press; empty if the press landed on no handler or a
        /// handler that refused it.
        Ref<Component> handler;
        bool pressed_on_ui = false;
        bool seen = false;
    };

    struct Sets;

    /// The graphics that may catch the pointer (on an enabled canvas), bottom first.
    std::vector<Graphic*> graphics_in_draw_order() const;
    Graphic* graphic_under(glm::vec2 point) const;
    Component* handler_for(GameObject* hit) const;
    PointerState* find_pointer(int id);
    const PointerState* find_pointer(int id) const;
    void press(int id, glm::vec2 position);
    void drag(int id, glm::vec2 position, glm::vec2 delta);
    void release(int id, glm::vec2 position, bool canceled);
    void route_mouse();
    void route_touches();

    Engine& engine_;
    Gui gui_;
    float screen_width_ = default_screen_width;
    float screen_height_ = default_screen_height;
    std::vector<PointerState> pointers_;
    std::unique_ptr<Sets> sets_;
};

}  // namespace rg
