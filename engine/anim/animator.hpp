#pragma once
/// Animator: plays an AnimatorController on its object.
///
/// Each frame (the AnimationSystem's pass, after update and routines) every layer advances by
/// scaled time times `speed` times its state's speed, then takes at most one transition:
/// any-state transitions first, then those of the current state, each in file order; the
/// first whose conditions hold (and whose exit time is reached) wins, and resets the triggers
/// it tested. While a layer cross-fades it takes no other transition. The poses are then
/// blended (cross-fades linearly; layers above 0 over the ones below by weight) and written,
/// root motion is handed over, and the clip events passed over are called, in time order.
///
/// Each clip's curves are bound to the objects they drive the first time the clip plays on this
/// object, and poses are flat arrays over those bindings (see PoseBindings for what happens
/// when the hierarchy under the object changes).
///
/// Root motion: the base layer's root displacement of this frame is `delta_position()` (world
/// metres) and `delta_rotation()`. The object's RootMotionReceiver behaviours are called to use
/// them (see root_motion_receiver.hpp); with none, `apply_root_motion` has them move the object.
///
/// Parameter setters and getters with an unknown name (or a name of another type) log one
/// warning per name and change nothing; getters then return false / 0.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animated.hpp"
#include "engine/anim/asset_fields.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_playback.hpp"
#include "engine/anim/root_motion_receiver.hpp"
#include "engine/object/ref.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class Animator : public Animated {
public:
    /// Multiplier of every layer's time [Limit: >= 0].
    float speed = 1.0f;
    /// Move the object by root motion when no RootMotionReceiver on it takes the motion.
    bool apply_root_motion = true;

    /// Starts the controller from its default states and parameter defaults (null: stops).
    /// A clone starts its copy of the controller the same way, when first used.
    void set_controller(ControllerHandle controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name);
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name);
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name);

    /// Name of the layer's current state (the one faded to, during a cross-fade); "" if none.
    std::string_view current_state_name(int layer = 0) const;
    bool is_in_state(int layer, std::string_view state_name) const;
    /// Current state's time over its clip length, not wrapped (1.5: halfway into pass two).
    double normalized_time(int layer = 0) const;
    bool in_transition(int layer = 0) const;
    /// Weight of a layer above 0, in [0, 1] (clamped); layer 0 always plays at full weight.
    void set_layer_weight(int layer, float weight);
    float layer_weight(int layer) const;
    /// Jumps straight to a state from its start, ending any cross-fade.
    void play(std::string_view state_name, int layer = 0);

    /// This frame's root motion, world metres and rotation (zero before the first frame).
    glm::vec3 delta_position() const { return delta_position_; }
    glm::quat delta_rotation() const { return delta_rotation_; }

    void advance(float seconds) override;
    static void describe(TypeBuilder<Animator>& t);

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    struct LayerRun {
        int state = -1;
        ClipPlayback playback;
        int binding = -1;  ///< the writer's binding of playback's clip, once sampled
        int from_state = -1;  ///< state fading out, or -1
        ClipPlayback from;
        int from_binding = -1;
        float fade_elapsed = 0.0f;
        float fade_duration = 0.0f;
        float weight = 1.0f;
    };

    std::string_view kind() const override { return "Animator"; }
    /// Index of a parameter of this type, or -1 after one warning per name.
    int parameter(std::string_view name, ParameterType type, const char* type_label);
    bool layer_ok(int layer) const {
        return controller_ && bound_ == controller_.get() && layer >= 0 && layer < static_cast<int>(layers_.size());
    }
    /// Rebuilds the running state if the controller was swapped behind our back (a clone
    /// copies the field, not the running state).
    void sync() {
        if (bound_ != controller_.get()) set_controller(controller_);
    }
    float state_speed(int layer, int state) const;
    bool holds(const AnimatorCondition& c) const;
    void take_transitions(int layer);
    void enter(int layer, int state);
    /// Samples a playback's clip into `pose`, binding the clip on its first play here.
    void sample(const ClipPlayback& playback, int& binding, PoseBuffer& pose);
    void hand_over_root_motion(const RootMotion& root);
    /// Looks for the object's receivers again if its components changed since the last look.
    void find_receivers();
    void SetTrigger(std::string name) { set_trigger(name); }
    void Play(std::string state_name) { play(state_name); }

    ControllerHandle controller_;
    const AnimatorController* bound_ = nullptr;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    glm::vec3 delta_position_{0.0f};
    glm::quat delta_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PoseBuffer pose_, layer_pose_, from_pose_;
    std::vector<ClipHandle> keep_;  ///< the clips of the frame being advanced

    struct Receiver {
        Ref<Component> component;
        RootMotionReceiver* receiver = nullptr;
    };
    std::vector<Receiver> receivers_;
    /// What the component list looked like at the last look: its size and its last component
    /// (a destroyed one reads empty), which together change whenever one is added or removed.
    std::size_t seen_component_count_ = 0;
    Ref<Component> seen_last_component_;
};

}  // namespace rg
