/*
 * Builds a controller in code by appending to its vectors, and finds entries by name with a linear
 * scan in which the first match wins. Names become indices as soon as a transition is added, so
 * both of its states must already be in the layer. The references handed back point into a vector,
 * so finish with one before the next add to that vector; indices stay good as more is appended.
 */
#include "engine/anim/animator_controller.hpp"

#include <cassert>

namespace rg {

int AnimatorLayer::add_state(std::string state_name, ClipHandle clip, float speed) {
    states.push_back({std::move(state_name), std::move(clip), speed, -1});
    return static_cast<int>(states.size()) - 1;
}

int AnimatorLayer::find_state(std::string_view state_name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state_name) return static_cast<int>(i);
    return -1;
}

AnimatorTransition& AnimatorLayer::add_transition(std::string_view from, std::string_view to, float duration,
                                                  std::optional<float> exit_time) {
    AnimatorTransition t;
    // "any" is tested first, so a state that is itself named "any" cannot be a source here.
    t.from = from == "any" ? any_state : find_state(from);
    t.to = find_state(to);
    // A failed lookup gives -1, the same number as any_state, so the index alone cannot tell the
    // two apart and the text of `from` is tested as well.
    assert((from == "any" || t.from >= 0) && t.to >= 0 && "transition between unknown states");
    t.duration = duration;
    t.exit_time = exit_time;
    transitions.push_back(std::move(t));
    return transitions.back();
}

int AnimatorController::add_parameter(std::string parameter_name, ParameterType type, float default_value) {
    parameters.push_back({std::move(parameter_name), type, default_value});
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::find_parameter(std::string_view parameter_name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter_name) return static_cast<int>(i);
    return -1;
}

AnimatorLayer& AnimatorController::add_layer(std::string layer_name, float weight) {
    AnimatorLayer layer;
    layer.name = std::move(layer_name);
    layer.weight = weight;
    layers.push_back(std::move(layer));
    return layers.back();
}

}  // namespace rg
