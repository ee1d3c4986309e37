#pragma once
// AgentLinkMover: crosses the navigation agent's jump links for it. It switches the agent's own
// link crossing off and, whenever the agent stands on a link, moves the object across (a
// straight line, a fixed parabola, an authored height curve, or a parabola scaled to the link's
// length), then hands the agent back to the mesh at the link's end.
//
// While a crossing runs the agent's position writes are held off, so the agent does not pull
// the object back to the link's start; they are restored before the link is completed.

#include <array>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/anim/animation_curve.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class NavMeshAgent;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

enum class LinkMoveMethod { Teleport = 0, NormalSpeed = 1, Parabola = 2, Curve = 3, Custom = 4 };

class AgentLinkMover : public rg::Behaviour {
public:
    /// `Parabola`: peak height over the straight line (metres) and crossing time (seconds).
    static constexpr float kParabolaHeight = 3.5f;
    static constexpr float kParabolaDuration = 1.5f;
    /// `Curve`: crossing time, seconds.
    static constexpr float kCurveDuration = 0.5f;

    // --- set in the level editor ---
    LinkMoveMethod method = LinkMoveMethod::Parabola;
    /// Height over the straight line by normalised time [0, 1], for `Curve`. Empty reads 0.
    rg::AnimationCurve curve;

    /// Straight line to the end point at the agent's speed; ends on arrival.
    rg::Routine NormalSpeed(rg::Ref<rg::NavMeshAgent> agent);
    /// Peaks `height` metres over the straight line halfway; lasts `duration` seconds.
    rg::Routine Parabola(rg::Ref<rg::NavMeshAgent> agent, float height, float duration);
    /// Height over the straight line is `curve` at the normalised time; lasts `duration` s.
    rg::Routine Curve(rg::Ref<rg::NavMeshAgent> agent, float duration);
    /// A parabola whose height and time follow the link's length d: peak d / 8, d / 10 s.
    rg::Routine CustomSpeed(rg::Ref<rg::NavMeshAgent> agent);

    /// Starts the link loop, which runs for the life of the object.
    void start() override;

    static void describe(rg::TypeBuilder<AgentLinkMover>& t);

private:
    rg::Routine LinkLoop();
    /// The crossing for `method`; an invalid routine for Teleport (and unknown values).
    rg::Routine CrossingFor(rg::Ref<rg::NavMeshAgent> agent);
    /// The link's end raised by the agent's base offset: where the object's origin lands.
    static glm::vec3 EndPoint(const rg::NavMeshAgent& agent);
    /// Moves the object from where it is to the end point over `duration` seconds, adding
    /// `height_at(t)` along world up; t stops short of 1 (see the crossing rule).
    template <class HeightAt>
    rg::Routine Arc(rg::Ref<rg::NavMeshAgent> agent, float duration, HeightAt height_at);
};

inline auto enum_entries(LinkMoveMethod) {
    using E = LinkMoveMethod;
    return std::array<std::pair<const char*, E>, 5>{{{"Teleport", E::Teleport},
                                                      {"NormalSpeed", E::NormalSpeed},
                                                      {"Parabola", E::Parabola},
                                                      {"Curve", E::Curve},
                                                      {"Custom", E::Custom}}};
}

}  // namespace game
