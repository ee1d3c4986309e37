/*
 * Routes the mouse and touches to widgets and starts each interface frame. A press finds the
 * topmost graphic under the point, climbs to the nearest PointerHandler and stores it in a
 * PointerState; later drags and the release go to that stored handler wherever the pointer moves.
 * `begin_frame` routes all pointers first, then refreshes button colours and lets each touch layer
 * settle its buttons from what was routed. Handlers can run game code, so pointer states are
 * looked up again by id and widgets are collected anew for each hit test.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/touch_controls.hpp"

namespace rg {

namespace {

/// The nearest canvas at or above `object`, or nullptr when there is none or when the object or
/// one above it is being destroyed (a subtree on its way out catches nothing).
const Canvas* canvas_of(const GameObject& object) {
    // The walk goes on to the root after a canvas is found, because a pending destroy on any
    // ancestor must still give nullptr.
    const Canvas* nearest = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->destroy_pending()) return nullptr;
        if (!nearest) nearest = o->get<Canvas>();
    }
    return nearest;
}

// A Behaviour must be enabled and active; another kind of component only needs an active object.
bool handler_is_live(Component& c) {
    if (c.destroy_pending()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) return b->is_active_and_enabled();
    return c.game_object().active_in_hierarchy();
}

}  // namespace

struct UiSystem::Sets {
    explicit Sets(World& world) : canvases(world), graphics(world), buttons(world), touch_layers(world) {}
    ComponentSet<Canvas> canvases;
    ComponentSet<Graphic> graphics;
    ComponentSet<Button> buttons;
    ComponentSet<TouchControls> touch_layers;
};

UiSystem::UiSystem(Engine& engine) : engine_(engine), sets_(std::make_unique<Sets>(engine.world())) {
    gui_.begin_frame(screen_width_, screen_height_);
}

// Defined here because destroying the `unique_ptr` needs the complete Sets type.
UiSystem::~UiSystem() = default;

// Sizes below 1, and NaN, become 1, since the comparison fails for both. The Gui gets the new size
// at the next `begin_frame`.
void UiSystem::set_screen_size(float width, float height) {
    screen_width_ = width >= 1.0f ? width : 1.0f;
    screen_height_ = height >= 1.0f ? height : 1.0f;
}

std::vector<Graphic*> UiSystem::graphics_in_draw_order() const {
    // Canvases in hierarchy order, then by sorting order (stable: equal orders keep the later
    // canvas on top). A disabled canvas catches nothing, so it takes no place.
    std::vector<const Canvas*> canvases;
    sets_->canvases.for_each([&](const Canvas& c) {
        if (!c.destroy_pending()) canvases.push_back(&c);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sorting_order < b->sorting_order; });
    // Each graphic on its nearest canvas (a nested canvas is a layer of its own), in hierarchy
    // order within it.
    std::vector<std::vector<Graphic*>> layers(canvases.size());
    sets_->graphics.for_each([&](Graphic& g) {
        if (g.destroy_pending()) return;
        const Canvas* canvas = canvas_of(g.game_object());
        // A graphic whose nearest canvas is not in the list is dropped; it does not move to a
        // canvas further out.
        auto at = std::find(canvases.begin(), canvases.end(), canvas);
        if (canvas && at != canvases.end()) layers[static_cast<std::size_t>(at - canvases.begin())].push_back(&g);
    });
    std::vector<Graphic*> order;
    for (const auto& layer : layers) order.insert(order.end(), layer.begin(), layer.end());
    return order;
}

Graphic* UiSystem::graphic_under(glm::vec2 point) const {
    // Collected afresh each time: handlers run game code that may add or remove widgets.
    const std::vector<Graphic*> order = graphics_in_draw_order();
    // Walks the draw order backwards, so the graphic drawn last, on top, is the first tested.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->catches_pointer() && layout_rect_of((*it)->game_object()).contains(point)) return *it;
    return nullptr;
}

GameObject* UiSystem::widget_under(glm::vec2 point) const {
    Graphic* hit = graphic_under(point);
    return hit ? &hit->game_object() : nullptr;
}

// Finds the first handler on the hit object or above it, so a press on a label inside a button
// reaches the button. The climb ends after the first object with a Canvas. A disabled handler is
// returned too: `press` then gives it no events, and the press does not pass to a handler higher
// up.
Component* UiSystem::handler_for(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (std::size_t i = 0; i < o->component_count(); ++i) {
            Component& c = o->component(i);
            if (!c.destroy_pending() && dynamic_cast<PointerHandler*>(&c)) return &c;
        }
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}

UiSystem::PointerState* UiSystem::find_pointer(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiSystem::PointerState* UiSystem::find_pointer(int id) const {
    for (const PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// A press that began on a widget counts as over the interface until its release, even after
// sliding off. Otherwise the pointer's current position decides, and a touch id unknown to Input
// gives false.
bool UiSystem::is_pointer_over_ui(int pointer) const {
    const PointerState* state = find_pointer(pointer);
    if (state && state->pressed_on_ui) return true;
    const Input& input = engine_.input();
    if (pointer == mouse_pointer) return widget_under(input.mouse_position()) != nullptr;
    const Touch* touch = input.find_touch(pointer);
    return touch && widget_under(touch->position) != nullptr;
}

// An id that is still pressed is first released as canceled, so each pointer has at most one state
// and its old handler gets a matching `pointer_up`.
void UiSystem::press(int id, glm::vec2 position) {
    if (find_pointer(id)) release(id, position, true);
    PointerState state;
    state.id = id;
    state.position = position;
    GameObject* hit = widget_under(position);
    state.pressed_on_ui = hit != nullptr;
    Component* handler = handler_for(hit);
    auto* as_handler = handler ? dynamic_cast<PointerHandler*>(handler) : nullptr;
    if (as_handler && handler_is_live(*handler) && as_handler->accepts_pointer()) state.handler.reset(handler);
    // The state is stored before the handler runs, so game code called from `pointer_down` already
    // sees this pointer as pressed. The local copy is used afterwards because that code may change
    // `pointers_`.
    pointers_.push_back(state);
    if (state.handler) as_handler->pointer_down(PointerEvent{id, position, {}});
}

void UiSystem::drag(int id, glm::vec2 position, glm::vec2 delta) {
    PointerState* state = find_pointer(id);
    if (!state) return;
    state->position = position;
    // The Ref gives null once the component is destroyed, and the drag then goes nowhere.
    if (Component* handler = state->handler.get())
        dynamic_cast<PointerHandler*>(handler)->pointer_drag(PointerEvent{id, position, delta});
}

void UiSystem::release(int id, glm::vec2 position, bool canceled) {
    PointerState* state = find_pointer(id);
    if (!state) return;
    Ref<Component> handler = state->handler;
    // The state is removed before `pointer_up` runs, so a nested release of the same id finds
    // nothing and the handler is not called twice. The handler was copied out first for that
    // reason.
    std::erase_if(pointers_, [id](const PointerState& p) { return p.id == id; });
    if (Component* h = handler.get()) {
        // Compares handlers, not graphics: pressing a button's background and letting go over its
        // label still counts as over. A canceled pointer is never over.
        const bool over = !canceled && handler_for(widget_under(position)) == h;
        dynamic_cast<PointerHandler*>(h)->pointer_up(PointerEvent{id, position, {}}, over);
    }
}

void UiSystem::route_mouse() {
    const Input& input = engine_.input();
    const glm::vec2 position = input.mouse_position();
    // A click that goes down and up within one frame runs both `press` here and `release` below.
    if (input.mouse_button_down(MouseButton::left)) press(mouse_pointer, position);
    else if (input.mouse_button(MouseButton::left)) drag(mouse_pointer, position, input.mouse_delta());
    if (input.mouse_button_up(MouseButton::left)) release(mouse_pointer, position, false);
    // A release lost to a focus change leaves the button up without an up event.
    if (!input.mouse_button(MouseButton::left) && find_pointer(mouse_pointer)) release(mouse_pointer, position, true);
}

void UiSystem::route_touches() {
    const Input& input = engine_.input();
    // Touches must prove themselves present again each frame. The mouse is marked as seen at once
    // because it is not in the touch list and would be canceled below.
    for (PointerState& p : pointers_) p.seen = p.id == mouse_pointer;
    // Copied: handlers may run game code that feeds input.
    const std::vector<Touch> touches(input.touches().begin(), input.touches().end());
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::began: press(touch.id, touch.position); break;
            case TouchPhase::moved:
            case TouchPhase::stationary: drag(touch.id, touch.position, touch.delta); break;
            case TouchPhase::ended:
                // A touch that began and ended within the frame is seen once, as ended.
                if (!find_pointer(touch.id)) press(touch.id, touch.position);
                else drag(touch.id, touch.position, touch.delta);
                // The final movement is delivered as a drag above before the release, so the
                // handler does not miss the last delta.
                release(touch.id, touch.position, false);
                break;
            case TouchPhase::canceled: release(touch.id, touch.position, true); break;
        }
        if (PointerState* p = find_pointer(touch.id)) p->seen = true;
    }
    // Touches that vanished without an ended or canceled phase. Their ids are collected first
    // because `release` erases from `pointers_`, which would break a loop over it. The position
    // passed on is (0, 0), not the last known one.
    std::vector<int> lost;
    for (const PointerState& p : pointers_)
        if (!p.seen) lost.push_back(p.id);
    for (int id : lost) release(id, {}, true);
}

void UiSystem::begin_frame() {
    gui_.begin_frame(screen_width_, screen_height_);
    route_mouse();
    route_touches();
    sets_->buttons.for_each([](Button& button) {
        if (!button.destroy_pending()) button.refresh_color();
    });
    // Runs after both routing steps, so a finger that lands on a TouchButton this frame already
    // reads as down this frame.
    sets_->touch_layers.for_each([this](TouchControls& controls) {
        if (!controls.destroy_pending()) controls.read_frame(engine_.input(), *this);
    });
}

}  // namespace rg
