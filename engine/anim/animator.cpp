/*
 * Runs a controller's state machine on one object. Each frame advance() moves every layer's
 * playback on, takes transitions, samples and blends the layers into one pose, writes it, hands
 * over root motion and finally fires the events. The parameter setters only change values_, which
 * transitions and state speeds read during advance(). Calls that depend on the controller run
 * sync() first, and values_ and layers_ run parallel to the controller's parameter and layer
 * lists.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/asset_fields_codec.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

namespace {
const char* type_label(ParameterType t) {
    switch (t) {
        case ParameterType::trigger: return "trigger";
        case ParameterType::boolean: return "bool";
        case ParameterType::floating: return "float";
        case ParameterType::integer: return "int";
    }
    return "?";
}
}  // namespace

// Rebuilds all runtime state: parameters return to their defaults and each layer with states
// restarts in its default state. Anything set earlier by name is lost, even when the same
// controller is given again.
void Animator::set_controller(ControllerHandle controller) {
    controller_ = std::move(controller);
    // Records which controller the values and layers below were built for.
    bound_ = controller_.get();
    values_.clear();
    layers_.clear();
    delta_position_ = glm::vec3(0.0f);
    delta_rotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        Value v;
        v.b = p.default_value != 0.0f;
        v.f = p.default_value;
        // Floors, so 2.7 becomes 2 and -1.5 becomes -2. The clamp keeps the cast within int, since
        // converting an out-of-range float is undefined.
        v.i = std::isfinite(p.default_value) ? static_cast<int>(std::floor(std::clamp(p.default_value, -2.0e9f, 2.0e9f))) : 0;
        values_.push_back(v);
    }
    layers_.resize(controller_->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        // The base layer has full weight whatever the asset says, and set_layer_weight() leaves it
        // alone too.
        layers_[i].weight = i == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        if (!layer.states.empty())
            enter(static_cast<int>(i), std::clamp(layer.default_state, 0, static_cast<int>(layer.states.size()) - 1));
    }
}

// Returns the index into values_, or -1 after a warning if the name is unknown or has another
// type. The setters then do nothing and the getters return false or 0, so a wrong name never stops
// the game.
int Animator::parameter(std::string_view name, ParameterType type, const char* label_text) {
    sync();
    const int index = controller_ ? controller_->find_parameter(name) : -1;
    if (index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == type) return index;
    const std::string n(name);
    if (index < 0)
        warn_once("parameter " + n, label() + ": no parameter '" + n + "'");
    else
        warn_once("parameter " + n, label() + ": parameter '" + n + "' is a " +
                                        type_label(controller_->parameters[static_cast<std::size_t>(index)].type) +
                                        ", not a " + label_text);
    return -1;
}

void Animator::set_trigger(std::string_view name) {
    // The trigger stays set until a transition that tests it is taken or reset_trigger() clears
    // it.
    if (int p = parameter(name, ParameterType::trigger, "trigger"); p >= 0) values_[static_cast<std::size_t>(p)].b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (int p = parameter(name, ParameterType::trigger, "trigger"); p >= 0) values_[static_cast<std::size_t>(p)].b = false;
}
void Animator::set_bool(std::string_view name, bool value) {
    if (int p = parameter(name, ParameterType::boolean, "bool"); p >= 0) values_[static_cast<std::size_t>(p)].b = value;
}
bool Animator::get_bool(std::string_view name) {
    const int p = parameter(name, ParameterType::boolean, "bool");
    return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}
void Animator::set_float(std::string_view name, float value) {
    if (int p = parameter(name, ParameterType::floating, "float"); p >= 0) values_[static_cast<std::size_t>(p)].f = value;
}
float Animator::get_float(std::string_view name) {
    const int p = parameter(name, ParameterType::floating, "float");
    return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}
void Animator::set_integer(std::string_view name, int value) {
    if (int p = parameter(name, ParameterType::integer, "int"); p >= 0) values_[static_cast<std::size_t>(p)].i = value;
}
int Animator::get_integer(std::string_view name) {
    const int p = parameter(name, ParameterType::integer, "int");
    return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}

std::string_view Animator::current_state_name(int layer) const {
    if (!layer_ok(layer)) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return {};
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].name;
}

bool Animator::is_in_state(int layer, std::string_view state_name) const {
    // The check for a running state matters because current_state_name() is empty without one, and
    // would then match an empty state_name.
    return layer_ok(layer) && layers_[static_cast<std::size_t>(layer)].state >= 0 && current_state_name(layer) == state_name;
}

double Animator::normalized_time(int layer) const {
    return layer_ok(layer) ? layers_[static_cast<std::size_t>(layer)].playback.normalized_time() : 0.0;
}

bool Animator::in_transition(int layer) const {
    return layer_ok(layer) && layers_[static_cast<std::size_t>(layer)].from_state >= 0;
}

void Animator::set_layer_weight(int layer, float weight) {
    sync();
    if (!layer_ok(layer)) {
        warn_once("layer " + std::to_string(layer), label() + ": no layer " + std::to_string(layer));
        return;
    }
    // A non-finite weight becomes 0, which takes the layer out of the blend.
    if (layer > 0) layers_[static_cast<std::size_t>(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

float Animator::layer_weight(int layer) const {
    return layer_ok(layer) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// Cuts to the state at once, ending any fade in progress. Playing the current state restarts it.
void Animator::play(std::string_view state_name, int layer) {
    sync();
    const int state = layer_ok(layer) ? controller_->layers[static_cast<std::size_t>(layer)].find_state(state_name) : -1;
    if (state < 0) {
        const std::string n(state_name);
        warn_once("state " + std::to_string(layer) + " " + n,
                  label() + ": no state '" + n + "' in layer " + std::to_string(layer));
        return;
    }
    enter(layer, state);
}

// Starts a state with no fade. Both indices must be valid. The bindings go back to -1 so that
// sample() looks up the new clip's binding, and take_transitions() fills in the fade fields
// afterwards if it wants one.
void Animator::enter(int layer, int state) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.state = state;
    run.playback.restart(controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip);
    run.binding = -1;
    run.from_state = -1;
    run.from.restart(nullptr);
    run.from_binding = -1;
    run.fade_elapsed = run.fade_duration = 0.0f;
}

// A state speed of 0.5 with a speed parameter at 3 gives 1.5. Negative and non-finite results
// become 0, so a state can pause but not run backwards.
float Animator::state_speed(int layer, int state) const {
    const AnimatorState& s = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    float v = s.speed;
    if (s.speed_parameter >= 0 && s.speed_parameter < static_cast<int>(values_.size()))
        v *= values_[static_cast<std::size_t>(s.speed_parameter)].f;
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

// A condition on a parameter index outside values_ is false, so its transition is never taken.
bool Animator::holds(const AnimatorCondition& c) const {
    if (c.parameter < 0 || c.parameter >= static_cast<int>(values_.size())) return false;
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool is_int = controller_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::integer;
    const double x = is_int ? double(v.i) : double(v.f);
    switch (c.test) {
        case ConditionTest::is_set:
        case ConditionTest::is_true: return v.b;
        case ConditionTest::is_false: return !v.b;
        case ConditionTest::greater: return x > double(c.threshold);
        case ConditionTest::less: return x < double(c.threshold);
        // The threshold is floored, so 2.7 compares equal to an integer parameter of 2.
        case ConditionTest::equals: return x == std::floor(double(c.threshold));
        case ConditionTest::not_equals: return x != std::floor(double(c.threshold));
    }
    return false;
}

// Takes at most one transition per call. Transitions from any state are tried first, then those of
// the current state, each group in list order, and the first whose exit time and conditions all
// pass wins.
void Animator::take_transitions(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A running fade blocks new transitions; triggers set meanwhile stay set and are seen once it
    // ends.
    if (run.state < 0 || run.from_state >= 0) return;
    const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layer)];
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : def.transitions) {
            if (pass == 0 ? t.from != any_state : t.from != run.state) continue;
            if (t.from == any_state && t.to == run.state) continue;  // any state does not re-enter
            if (t.to < 0 || t.to >= static_cast<int>(def.states.size())) continue;
            // The slack lets a time just short of the exit time count, so rounding does not delay
            // the transition by a frame.
            if (t.exit_time && run.playback.normalized_time() + ClipPlayback::time_slack < double(*t.exit_time)) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return holds(c); })) continue;
            // Triggers are used up only now that the whole transition has passed. The index is in
            // range because holds() refused it otherwise. Values are shared by all layers, so a
            // trigger used here is already off for the layers after this one.
            for (const auto& c : t.conditions)
                if (c.test == ConditionTest::is_set) values_[static_cast<std::size_t>(c.parameter)].b = false;
            const int old_state = run.state;
            // Saved before enter(), which overwrites the playback and its binding. Without a
            // positive duration the copies are dropped and the change is a cut.
            ClipPlayback old = run.playback;
            const int old_binding = run.binding;
            enter(layer, t.to);
            if (t.duration > 0.0f) {
                run.from_state = old_state;
                run.from = std::move(old);
                run.from_binding = old_binding;
                run.fade_duration = t.duration;
            }
            return;
        }
    }
}

void Animator::advance(float seconds) {
    sync();
    if (!controller_ || layers_.empty()) return;
    // Negative or non-finite speed counts as 0, and each state's own speed multiplies on top.
    const double step = double(seconds) * double(std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f);
    // Event handlers may swap the controller: the clips of this frame stay alive until the
    // events are called. A member, so a frame allocates nothing.
    keep_.clear();
    // These point into the clips' event lists, so they are valid only while keep_ holds the clips.
    std::vector<const ClipEvent*> fired;
    RootMotion root;
    PoseWriter& w = writer();
    w.clear(pose_);
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        LayerRun& run = layers_[static_cast<std::size_t>(li)];
        if (run.state < 0) continue;
        RootMotion now, fading;
        keep_.push_back(run.playback.handle());
        // Layers advance and collect events even at weight 0, so a silent layer stays in time.
        run.playback.advance(step * state_speed(li, run.state), fired, now);
        if (run.from_state >= 0) {
            keep_.push_back(run.from.handle());
            // The state being left keeps running and still fires its events until the fade ends.
            run.from.advance(step * state_speed(li, run.from_state), fired, fading);
            // The fade follows the animator's speed but not the states' speeds: at speed 2 a fade
            // of 0.4 s takes 0.2 s, and at speed 0 it stands still.
            run.fade_elapsed += static_cast<float>(step);
            if (run.fade_elapsed >= run.fade_duration) run.from_state = -1;
        }
        // Comes after the advance, so exit times see this frame's time, and after the fade check,
        // so a fade that just ended no longer blocks the next transition.
        take_transitions(li);
        keep_.push_back(run.playback.handle());

        w.clear(layer_pose_);
        sample(run.playback, run.binding, layer_pose_);
        if (run.from_state >= 0) {
            // The share of the new state: 0.1 s into a fade of 0.4 s gives 0.25. A fade begun this
            // frame gives 0, so the pose is still wholly the old state's.
            const float f = run.fade_duration > 0.0f ? std::clamp(run.fade_elapsed / run.fade_duration, 0.0f, 1.0f) : 1.0f;
            w.clear(from_pose_);
            sample(run.from, run.from_binding, from_pose_);
            w.blend(from_pose_, layer_pose_, f);
            // The blend result is in from_pose_; the swap puts it where the layer code below
            // expects it, without copying.
            std::swap(layer_pose_, from_pose_);
            now.position = fading.position + (now.position - fading.position) * f;
            now.yaw_degrees = fading.yaw_degrees + (now.yaw_degrees - fading.yaw_degrees) * f;
        } else if (fading.position != glm::vec3(0.0f) || fading.yaw_degrees != 0.0f) {
            now.position += fading.position;  // the fade ended this frame: its last step counts
            now.yaw_degrees += fading.yaw_degrees;
        }
        // Only the base layer supplies root motion. Its pose becomes the start that later layers
        // are blended onto in order, by their weights.
        if (li == 0) {
            std::swap(pose_, layer_pose_);
            root = now;
        } else if (run.weight > 0.0f) {
            w.blend(pose_, layer_pose_, run.weight);
        }
    }
    // The order matters: root motion turns by the rotation the pose leaves behind, and event
    // handlers run last, when the object is posed and moved and no layer is in use by this loop.
    w.apply(pose_);
    hand_over_root_motion(root);
    fire(fired);
    keep_.clear();
}

// Adds nothing to the pose for a state without a clip, so callers clear the buffer first.
void Animator::sample(const ClipPlayback& playback, int& binding, PoseBuffer& pose) {
    if (!playback.clip()) return;
    PoseWriter& w = writer();
    // The binding is cached per playback and made again only when it is unset or belongs to
    // another clip.
    if (binding < 0 || &w.bound_clip(binding) != playback.clip()) binding = w.bind(playback.handle());
    w.sample(binding, playback.sample_time(), pose);
}

// Collects the components that take root motion. The scan with its dynamic_casts is skipped while
// the component count and the last component are unchanged.
void Animator::find_receivers() {
    GameObject& o = game_object();
    const std::size_t count = o.component_count();
    Component* last = count > 0 ? &o.component(count - 1) : nullptr;
    if (count == seen_component_count_ && last == seen_last_component_.get() && last) return;
    seen_component_count_ = count;
    seen_last_component_.reset(last);
    receivers_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = o.component(i);
        // The interface pointer alone cannot tell whether its component still exists, so a Ref is
        // kept beside it and tested before each call.
        if (auto* r = dynamic_cast<RootMotionReceiver*>(&c)) receivers_.push_back({Ref<Component>(c), r});
    }
}

// Stores the frame's deltas, then either calls the receivers or moves the object itself. With a
// live receiver the object is not moved here, whatever apply_root_motion says.
void Animator::hand_over_root_motion(const RootMotion& root) {
    Transform& t = transform();
    // Turns the step from the root's own axes by the object's rotation: facing 90 degrees about Y,
    // (0, 0, 1) becomes (1, 0, 0).
    delta_position_ = t.rotation() * root.position;
    delta_rotation_ = glm::angleAxis(glm::radians(root.yaw_degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    find_receivers();
    const auto live = [](const Receiver& r) { return r.component && !r.component->destroy_pending(); };
    if (std::any_of(receivers_.begin(), receivers_.end(), live)) {
        GameObject& o = game_object();
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;  // this frame's pose switched it off
        // By index, on copies: a receiver may add components, which is seen at the next look.
        for (std::size_t i = 0; i < receivers_.size(); ++i) {
            const Receiver r = receivers_[i];
            if (live(r)) r.receiver->on_animator_move(*this);
        }
        return;
    }
    if (!apply_root_motion) return;
    if (delta_position_ != glm::vec3(0.0f)) t.set_position(t.position() + delta_position_);
    // Multiplied on the right, so the turn is about the object's own Y axis. The step above used
    // the rotation from before this turn.
    if (root.yaw_degrees != 0.0f) t.set_rotation(t.rotation() * delta_rotation_);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("speed", &Animator::speed).min(0).doc("multiplier of every layer's time");
    t.field("apply_root_motion", &Animator::apply_root_motion).doc("move the object by its clips' root motion");
    // Bound straight to the member, so a value set through this field bypasses set_controller()
    // and leaves bound_ unchanged; advance() and play() call sync() before using the layers.
    t.field("controller", &Animator::controller_).doc("the state machine; clones share it");
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("Play", &Animator::Play);
}

}  // namespace rg
