#include "engine/render/overlay/canvas_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/ui.hpp"

namespace rg {

namespace {

constexpr float held_shade = 0.6f;

struct CanvasLayer {
    Canvas* canvas = nullptr;
    std::vector<GameObject*> objects;
};

bool is_touch_widget(const GameObject& object) { return object.get<TouchButton>() || object.get<LookArea>(); }

/// A touch widget hides with its layer switched off (the layer's own panel stays).
bool hidden_touch_widget(const GameObject& object) {
    if (!is_touch_widget(object)) return false;
    const TouchControls* layer = object.get_in_parent<TouchControls>();
    return layer && !layer->is_active_and_enabled();
}

bool skipped(const GameObject& object) {
    return !object.active_in_hierarchy() || object.destroy_pending() || hidden_touch_widget(object);
}

/// The objects of `layer` from `object` down, in hierarchy order, leaving out skipped subtrees
/// and those of nested canvases (layers of their own).
void collect(GameObject& object, CanvasLayer& layer, bool layer_root) {
    if (skipped(object) || (!layer_root && object.get<Canvas>())) return;
    layer.objects.push_back(&object);
    for (std::size_t i = 0; i < object.child_count(); ++i) collect(object.child(i), layer, false);
}

/// The enabled canvases as layers, in sorting order (equal orders in hierarchy order). A
/// canvas under a skipped object is left out, as is one that is not the first canvas of its
/// object: that one decides for the object.
std::vector<CanvasLayer> canvas_layers(const CanvasSets& sets) {
    std::vector<CanvasLayer> layers;
    sets.canvases.for_each([&](Canvas& canvas) {
        GameObject& object = canvas.game_object();
        if (canvas.destroy_pending() || object.get<Canvas>() != &canvas) return;
        for (const GameObject* o = &object; o; o = o->parent())
            if (skipped(*o)) return;
        layers.push_back(CanvasLayer{&canvas, {}});
        collect(object, layers.back(), true);
    });
    std::stable_sort(layers.begin(), layers.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
        return a.canvas->sorting_order < b.canvas->sorting_order;
    });
    return layers;
}

/// The rotations of the object's RectTransform and those above it, up to its canvas.
PointMap with_rotations(const GameObject& object, PointMap map) {
    std::vector<const RectTransform*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const RectTransform* rt = o->get<RectTransform>(); rt && rt->rotation != 0.0f) chain.push_back(rt);
        if (o->get<Canvas>()) break;
    }
    // Outermost first: a child turns with its parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) map = map.rotated_about((*it)->pivot_point(), (*it)->rotation);
    return map;
}

Color scaled(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

void draw_slider(const Slider& slider, const UiRect& rect, float alpha, bool has_image, OverlayPainter& painter,
                 const PointMap& map) {
    const Color track{0.2f, 0.2f, 0.2f, 0.8f * alpha};
    const Color fill{0.85f, 0.85f, 0.85f, alpha};
    const Color handle{1.0f, 1.0f, 1.0f, alpha};
    if (!has_image) painter.fill(rect, track, map);
    const float t = std::clamp(slider.normalized_value(), 0.0f, 1.0f);
    UiRect filled = rect;
    UiRect knob = rect;
    const bool across = slider.direction == SliderDirection::left_to_right || slider.direction == SliderDirection::right_to_left;
    const float knob_size = across ? std::min(rect.height, rect.width * 0.5f) : std::min(rect.width, rect.height * 0.5f);
    switch (slider.direction) {
    case SliderDirection::left_to_right:
        filled.width = rect.width * t;
        knob = {rect.x + filled.width - knob_size * 0.5f, rect.y, knob_size, rect.height};
        break;
    case SliderDirection::right_to_left:
        filled.width = rect.width * t;
        filled.x = rect.x + rect.width - filled.width;
        knob = {filled.x - knob_size * 0.5f, rect.y, knob_size, rect.height};
        break;
    case SliderDirection::bottom_to_top:
        filled.height = rect.height * t;
        knob = {rect.x, rect.y + filled.height - knob_size * 0.5f, rect.width, knob_size};
        break;
    case SliderDirection::top_to_bottom:
        filled.height = rect.height * t;
        filled.y = rect.y + rect.height - filled.height;
        knob = {rect.x, filled.y - knob_size * 0.5f, rect.width, knob_size};
        break;
    }
    painter.fill(filled, fill, map);
    painter.fill(knob, handle, map);
}

void draw_object(const GameObject& object, float canvas_scale, OverlayPainter& painter, const PointMap& base) {
    const PointMap map = with_rotations(object, base);
    const UiRect rect = layout_rect_of(object);
    const TouchButton* touch = object.get<TouchButton>();
    const float shade = touch && touch->is_active_and_enabled() && touch->is_held() ? held_shade : 1.0f;
    bool has_image = false;
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        Component& component = object.component(i);
        if (component.destroy_pending()) continue;
        if (auto* image = dynamic_cast<Image*>(&component)) {
            has_image = true;
            if (!image->is_active_and_enabled()) continue;
            painter.image(rect, image->sprite.asset, image->clamped_fill_amount(), scaled(image->effective_color(), shade, 1.0f),
                          map);
        } else if (auto* text = dynamic_cast<Text*>(&component)) {
            if (!text->is_active_and_enabled()) continue;
            const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->font_size) * canvas_scale)));
            painter.text(text->text, rect, size, text->alignment, text->effective_color(), text->font, true, map);
        }
    }
    if (const Button* button = object.get<Button>(); button && !has_image && button->is_active_and_enabled())
        painter.fill(rect, scaled(button->state_color(), 1.0f, group_state_of(object).alpha), map);
    if (const Slider* slider = object.get<Slider>(); slider && slider->is_active_and_enabled())
        draw_slider(*slider, rect, group_state_of(object).alpha, has_image, painter, map);
}

void draw_layer(const CanvasLayer& layer, OverlayPainter& painter, const PointMap& map) {
    if (!layer.canvas->is_active_and_enabled()) return;
    const float scale = layer.canvas->scale();
    for (const GameObject* object : layer.objects) draw_object(*object, scale, painter, map);
}

/// An object's place in hierarchy order: its sibling indices from its root down.
std::vector<std::size_t> hierarchy_place(const GameObject& object) {
    std::vector<std::size_t> place;
    for (const GameObject* o = &object; o; o = o->parent()) place.push_back(o->world()->index_among_siblings(*o));
    std::reverse(place.begin(), place.end());
    return place;
}

std::size_t component_index(const Component& component) {
    const GameObject& object = component.game_object();
    for (std::size_t i = 0; i < object.component_count(); ++i)
        if (&object.component(i) == &component) return i;
    return 0;
}

/// Touch-control layers (switched on or off) under no canvas that hold something able to draw,
/// in hierarchy order. Found upwards from the widgets that can draw, so only interface objects
/// are looked at; a layer with nothing able to draw under it would draw nothing anyway.
std::vector<TouchControls*> loose_touch_layers(const CanvasSets& sets) {
    std::vector<TouchControls*> layers;
    auto look_above = [&](const Behaviour& widget) {
        const GameObject& object = widget.game_object();
        if (widget.destroy_pending() || object.get_in_parent<Canvas>()) return;
        for (const GameObject* o = &object; o; o = o->parent())
            for (TouchControls* layer : o->get_all<TouchControls>())
                if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    };
    sets.graphics.for_each(look_above);
    sets.buttons.for_each(look_above);
    sets.sliders.for_each(look_above);
    if (layers.size() > 1) {
        struct Placed {
            std::vector<std::size_t> place;
            std::size_t component;
            TouchControls* layer;
        };
        std::vector<Placed> placed;
        for (TouchControls* layer : layers)
            placed.push_back({hierarchy_place(layer->game_object()), component_index(*layer), layer});
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.place != b.place ? a.place < b.place : a.component < b.component;
        });
        for (std::size_t i = 0; i < placed.size(); ++i) layers[i] = placed[i].layer;
    }
    return layers;
}

/// Touch-control layers outside any canvas still draw, laid out against the screen.
void draw_loose_touch_layers(const CanvasSets& sets, OverlayPainter& painter, const PointMap& map) {
    for (TouchControls* layer : loose_touch_layers(sets)) {
        // The canvas walk with a stand-in layer: everything under this root.
        CanvasLayer stand_in;
        collect(layer->game_object(), stand_in, true);
        for (const GameObject* object : stand_in.objects) draw_object(*object, 1.0f, painter, map);
    }
}

PointMap screen_map(Engine& engine, const CanvasDrawTarget& target) {
    const UiSystem* ui = engine.system<UiSystem>();
    const float w = ui ? ui->screen_width() : UiSystem::default_screen_width;
    const float h = ui ? ui->screen_height() : UiSystem::default_screen_height;
    return PointMap::scale(static_cast<float>(target.width) / w, static_cast<float>(target.height) / h);
}

}  // namespace

void draw_world_canvases(const CanvasSets& sets, OverlayPainter& painter, const CanvasDrawTarget& target) {
    if (!target.view_projection) return;
    // Clip space to framebuffer pixels, before the divide by w: x' = (x + w) / 2 × width.
    glm::mat4 to_pixels(1.0f);
    to_pixels[0][0] = static_cast<float>(target.width) * 0.5f;
    to_pixels[1][1] = static_cast<float>(target.height) * 0.5f;
    to_pixels[3][0] = static_cast<float>(target.width) * 0.5f;
    to_pixels[3][1] = static_cast<float>(target.height) * 0.5f;
    // Only x, y and w matter; z is dropped so the divide uses the clip w.
    to_pixels[2][2] = 0.0f;
    for (const CanvasLayer& layer : canvas_layers(sets)) {
        if (layer.canvas->is_screen_overlay()) continue;
        const glm::vec2 size = layer.canvas->world_size;
        // The canvas is centred on its object, one pixel to one unit of the object's scale.
        const glm::mat4 model = glm::translate(layer.canvas->game_object().transform().local_to_world(),
                                               glm::vec3(-size * 0.5f, 0.0f));
        draw_layer(layer, painter, PointMap{to_pixels * *target.view_projection * model});
    }
}

void draw_screen_canvases(Engine& engine, const CanvasSets& sets, OverlayPainter& painter,
                          const CanvasDrawTarget& target) {
    const PointMap map = screen_map(engine, target);
    for (const CanvasLayer& layer : canvas_layers(sets))
        if (layer.canvas->is_screen_overlay()) draw_layer(layer, painter, map);
    draw_loose_touch_layers(sets, painter, map);
}

}  // namespace rg
