#pragma once
/// Slider: a value between `min_value` and `max_value`, set from code or by dragging along the
/// slider's rectangle.
///
/// Every value the slider takes is clamped to [min, max] (min and max swapped if written the
/// wrong way round) and, with `whole_numbers`, rounded to the nearest integer. `set_value`
/// raises `on_value_changed` with the new value when the value actually changes;
/// `set_value_without_notify` never raises it (for code that mirrors a saved setting).
///
/// A press on the slider (or on a child of it, such as its handle) moves the value to the
/// pointer's place along the rectangle in `direction`, and dragging keeps it there; values
/// set by the pointer notify.

#include <array>
#include <utility>

#include "engine/object/behaviour.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

inline auto enum_entries(SliderDirection) {
    using D = SliderDirection;
    return std::array<std::pair<const char*, D>, 4>{{{"left to right", D::left_to_right},
                                                     {"right to left", D::right_to_left},
                                                     {"bottom to top", D::bottom_to_top},
                                                     {"top to bottom", D::top_to_bottom}}};
}

class Slider : public Behaviour, public PointerHandler {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::left_to_right;

    /// Raised with the new value.
    UiEvent<float> on_value_changed;

    float value() const { return value_; }
    /// Clamps (and rounds), stores and notifies if the value changed. Non-finite values are
    /// ignored.
    void set_value(float v);
    void set_value_without_notify(float v);
    /// The value as a fraction 0..1 of the range (0 for an empty range).
    float normalized_value() const;
    void set_normalized_value(float fraction);

    void awake() override { set_value_without_notify(value_); }

    bool accepts_pointer() const override;
    void pointer_down(const PointerEvent& event) override { follow(event.position); }
    void pointer_drag(const PointerEvent& event) override { follow(event.position); }

    static void describe(TypeBuilder<Slider>& t);

private:
    float constrained(float v) const;
    void follow(glm::vec2 position);
    float value_ = 0.0f;
};

}  // namespace rg
