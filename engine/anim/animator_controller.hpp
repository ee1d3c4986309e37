#pragma once
/// AnimatorController: an asset describing a state machine of clips. Data only; each Animator
/// keeps its own parameter values, current states and times.
///
/// Parameters are triggers, bools, floats and ints with defaults. Each layer has states (a clip,
/// a speed, optionally a float parameter that multiplies the speed), a default state and
/// transitions. A transition leaves its `from` state (or any state) for `to` when all of its
/// conditions hold and, if it has an exit time, the state's normalized time has reached it;
/// it then cross-fades over `duration` seconds. Layer 0 is the base; a higher layer overrides
/// the properties it animates, blended by its weight.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"

namespace rg {

enum class ParameterType { trigger, boolean, floating, integer };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::boolean;
    /// Default value: bool and trigger read it as 0 or 1, int rounds it down.
    float default_value = 0.0f;
};

enum class ConditionTest {
    is_set,     ///< trigger set
    is_true,    ///< bool true
    is_false,   ///< bool false
    greater,    ///< float or int above the threshold
    less,       ///< float or int below the threshold
    equals,     ///< int equal to the threshold
    not_equals, ///< int other than the threshold
};

struct AnimatorCondition {
    int parameter = 0;  ///< index into the controller's parameters
    ConditionTest test = ConditionTest::is_true;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    ClipHandle clip;  ///< may be null: an empty state that animates nothing (length 1 s)
    float speed = 1.0f;
    int speed_parameter = -1;  ///< float parameter multiplying the speed, or -1
};

/// `from` value of a transition that may leave any state.
inline constexpr int any_state = -1;

struct AnimatorTransition {
    int from = any_state;  ///< state index, or any_state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exit_time;  ///< normalized time of `from` (1 = end of the first pass)
    float duration = 0.0f;           ///< cross-fade, seconds

    AnimatorTransition& when(int parameter, ConditionTest test, float threshold = 0.0f) {
        conditions.push_back({parameter, test, threshold});
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;  ///< starting weight in [0, 1]; layer 0 always plays at full weight
    int default_state = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// Building in code: returns the new state's index.
    int add_state(std::string state_name, ClipHandle clip, float speed = 1.0f);
    /// Index of the named state, or -1.
    int find_state(std::string_view state_name) const;
    /// Adds a transition between named states (`from` may be "any"); an unknown name is a
    /// programming error.
    AnimatorTransition& add_transition(std::string_view from, std::string_view to, float duration = 0.0f,
                                       std::optional<float> exit_time = std::nullopt);
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Building in code: returns the new parameter's index.
    int add_parameter(std::string parameter_name, ParameterType type, float default_value = 0.0f);
    /// Index of the named parameter, or -1.
    int find_parameter(std::string_view parameter_name) const;
    AnimatorLayer& add_layer(std::string layer_name, float weight = 1.0f);
};

using ControllerHandle = std::shared_ptr<const AnimatorController>;

}  // namespace rg
