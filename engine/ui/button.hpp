#pragma once
/// Button: a widget that clicks when a press that started on it lifts on it.
///
/// A click raises `on_click` (callbacks subscribed in code), then calls `click_method` by name
/// on every behaviour of `click_target` (bindings written in content, as
/// `"click_target": {"object": "Root"}, "click_method": "Root_PlayClick"`). A binding that
/// reaches no receiver logs one warning per click and play goes on.
///
/// The button tints the Image on its own object: `disabled_color` while it is not
/// interactable (its own flag and its canvas groups), `pressed_color` while a pointer holds it
/// and is over it, else `normal_color`. The tint is applied every frame by the UI system while
/// the button is enabled, at once when it is enabled or a pointer's hold on it changes (a hold
/// can end on a disabled button), and by `refresh_color()`. While the button is disabled its
/// tint is left as it was otherwise.

#include <string>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class Button : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    Color normal_color = Color::white();
    Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<GameObject> click_target;
    std::string click_method;

    /// Raised once per click, before the content binding is called.
    UiEvent<> on_click;

    /// Interactable, and every canvas group above lets it be.
    bool is_interactable() const;
    /// Held by a pointer that is over it now.
    bool is_pressed() const { return pressed_over_ > 0; }
    /// Clicks as a pointer would (for keyboard and pad navigation); does nothing when the
    /// button is not interactable.
    void click();
    /// The colour for the current state, and writing it to the Image on this object.
    Color state_color() const;
    void refresh_color();

    void awake() override { refresh_color(); }
    void on_enable() override { refresh_color(); }

    bool accepts_pointer() const override { return is_interactable(); }
    void pointer_down(const PointerEvent& event) override;
    void pointer_drag(const PointerEvent& event) override;
    void pointer_up(const PointerEvent& event, bool over) override;

    static void describe(TypeBuilder<Button>& t);

private:
    struct Hold {
        int pointer;
        bool over;
    };
    void set_over(int pointer, bool over);
    std::vector<Hold> holds_;
    int pressed_over_ = 0;
};

}  // namespace rg
