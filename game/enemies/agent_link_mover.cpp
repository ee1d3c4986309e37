/*
 * Replaces the agent's own link traversal with scripted movement. One routine, begun in start(),
 * checks the agent every frame; on a link it gets a crossing from CrossingFor(), awaits it and
 * then reports the link complete. NormalSpeed() steps in a straight line, while the other moving
 * methods share Arc() and differ in height and duration. The agent can vanish during a wait, so
 * LinkLoop() tests its reference again after a crossing.
 */
#include "game/enemies/agent_link_mover.hpp"

#include <glm/geometric.hpp>

#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_curve_codec.hpp"
#include "engine/core/engine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/enemies/message_names.hpp"

namespace game {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// Two points closer than this (squared distance) count as the same point.
constexpr float kSamePointSq = 1e-10f;

// Returns `to` itself once it is within one step, so the move never overshoots: from 0 to 10 in
// steps of 4 it gives 4, 8, 10. The second test keeps a zero length out of the division.
glm::vec3 move_towards(glm::vec3 from, glm::vec3 to, float max_step) {
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    if (length <= max_step || length <= 0.0f) return to;
    return from + span * (max_step / length);
}

}  // namespace

void AgentLinkMover::start() { start_routine(routine::LinkLoop, LinkLoop()); }

glm::vec3 AgentLinkMover::EndPoint(const rg::NavMeshAgent& agent) {
    const auto link = agent.current_off_mesh_link();
    // Without a current link the agent's own position serves as the end.
    const glm::vec3 end = link ? link->end : agent.transform().position();
    return end + kUp * agent.base_offset;
}

rg::Routine AgentLinkMover::LinkLoop() {
    rg::Ref<rg::NavMeshAgent> agent = game_object().get<rg::NavMeshAgent>();
    if (!agent) co_return;
    agent->auto_traverse_off_mesh_link = false;
    for (;;) {
        if (agent && agent->on_off_mesh_link()) {
            // The old setting is saved so that an agent configured not to write its position gets
            // that setting back.
            const bool writes_position = agent->update_position;
            agent->update_position = false;
            // Teleport yields an invalid routine: nothing is awaited and the link is completed in
            // the same frame.
            if (rg::Routine crossing = CrossingFor(agent); crossing.valid()) co_await std::move(crossing);
            if (!agent) co_return;
            agent->update_position = writes_position;
            agent->complete_off_mesh_link();
        }
        // This wait is outside the branch because a pass without it would never give control back
        // to the engine.
        co_await next_frame();
    }
}

rg::Routine AgentLinkMover::CrossingFor(rg::Ref<rg::NavMeshAgent> agent) {
    switch (method) {
        case LinkMoveMethod::NormalSpeed: return NormalSpeed(agent);
        case LinkMoveMethod::Parabola: return Parabola(agent, kParabolaHeight, kParabolaDuration);
        case LinkMoveMethod::Curve: return Curve(agent, kCurveDuration);
        case LinkMoveMethod::Custom: return CustomSpeed(agent);
        case LinkMoveMethod::Teleport: break;
    }
    return {};
}

rg::Routine AgentLinkMover::NormalSpeed(rg::Ref<rg::NavMeshAgent> agent) {
    if (!agent) co_return;
    // The end is fixed before the first step, whereas the agent's speed is read anew every frame.
    const glm::vec3 end = EndPoint(*agent);
    rg::Transform& self = transform();
    while (agent) {
        const glm::vec3 here = self.position();
        const glm::vec3 gap = end - here;
        if (glm::dot(gap, gap) < kSamePointSq) break;
        self.set_position(move_towards(here, end, agent->speed * engine().time().delta_time()));
        co_await next_frame();
    }
}

// height_at is taken by value because the coroutine keeps it across frames; a reference to the
// caller's lambda would dangle once Parabola() or Curve() returned.
template <class HeightAt>
rg::Routine AgentLinkMover::Arc(rg::Ref<rg::NavMeshAgent> agent, float duration, HeightAt height_at) {
    if (!agent) co_return;
    rg::Transform& self = transform();
    const glm::vec3 start = self.position();
    const glm::vec3 end = EndPoint(*agent);
    float t = 0.0f;
    // The position is written before t advances, so even a zero duration gets one write at t = 0.
    // With 0.5 s and frames of 0.125 s, the writes fall at t = 0, 0.25, 0.5 and 0.75.
    do {
        self.set_position(start + (end - start) * t + kUp * height_at(t));
        // A zero-length crossing ends after its one frame.
        t = duration > 0.0f ? t + engine().time().delta_time() / duration : 1.0f;
        co_await next_frame();
    } while (t < 1.0f);
}

rg::Routine AgentLinkMover::Parabola(rg::Ref<rg::NavMeshAgent> agent, float height, float duration) {
    // t - t * t peaks at 0.25 when t = 0.5, so the factor 4 makes `height` the true peak.
    return Arc(std::move(agent), duration, [height](float t) { return 4.0f * height * (t - t * t); });
}

rg::Routine AgentLinkMover::Curve(rg::Ref<rg::NavMeshAgent> agent, float duration) {
    return Arc(std::move(agent), duration, [this](float t) { return curve.evaluate(t); });
}

rg::Routine AgentLinkMover::CustomSpeed(rg::Ref<rg::NavMeshAgent> agent) {
    if (!agent) return {};
    const auto link = agent->current_off_mesh_link();
    const glm::vec3 link_end = link ? link->end : transform().position();
    const float d = glm::distance(transform().position(), link_end);
    const float h = d * 0.5f;
    return Arc(std::move(agent), h / 5.0f, [h](float t) { return h * (t - t * t); });
}

void AgentLinkMover::describe(rg::TypeBuilder<AgentLinkMover>& t) {
    t.field("method", &AgentLinkMover::method);
    t.field("curve", &AgentLinkMover::curve);
    t.routine(routine::LinkLoop, &AgentLinkMover::LinkLoop);
}

}  // namespace game
