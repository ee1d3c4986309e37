/*
 * Runs one particle emitter: births, motion, collisions, deaths and looks. Enabling registers it
 * with the runner, and simulate then advances it a step at a time through the private helpers.
 * Timed emission goes from advance_emission through emit_span to spawn, while emit calls spawn
 * directly and leaves the emission clock alone. Collisions rely on previous_world_ holding one
 * start point per particle in the same order, so nothing may add or remove particles between
 * filling it and collide.
 */
#include "engine/render_data/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/random/random.hpp"
#include "engine/render_data/particle_system_runner.hpp"

namespace rg {

namespace {

// Sums of 0.02 s steps drift by rounding; the slack keeps a 1 s cycle at exactly 50 steps.
constexpr double time_slack = 1e-7;

// Both values are in the emitter's own frame; spawn moves them to world space if needed and scales
// the direction by the drawn speed.
struct Spawn {
    glm::vec3 position;
    glm::vec3 direction;
};

glm::vec3 random_direction(Random& random) {
    glm::vec3 d = random.on_unit_sphere();
    return glm::length(d) > 0.0f ? d : glm::vec3(0, 0, 1);
}

Spawn spawn_point(const ParticleSystem& ps, Random& random) {
    switch (ps.shape) {
        case EmitterShape::point:
            return {glm::vec3(0.0f), random_direction(random)};
        case EmitterShape::sphere: {
            glm::vec3 p = random.inside_unit_sphere() * std::max(ps.shape_radius, 0.0f);
            // A point at the centre has no outward direction and normalising it would divide by
            // zero, so a random one is used.
            return {p, glm::length(p) > 1e-6f ? glm::normalize(p) : random_direction(random)};
        }
        case EmitterShape::cone: {
            // A point on the base disc; its direction leans outwards in proportion to how far
            // from the centre it starts, up to the cone angle at the rim.
            glm::vec2 disc = random.inside_unit_circle();
            const float angle = glm::radians(std::clamp(ps.cone_angle, 0.0f, 90.0f));
            // The tangent grows without bound towards 90 degrees, hence the 89.9 cap. At 45
            // degrees spread is 1: a rim point (1, 0) heads along (1, 0, 1), 45 degrees off the
            // axis, and a point halfway out along (0.5, 0, 1), about 27 degrees.
            const float spread = std::tan(std::min(angle, glm::radians(89.9f)));
            glm::vec3 p(disc.x * std::max(ps.shape_radius, 0.0f), disc.y * std::max(ps.shape_radius, 0.0f), 0.0f);
            glm::vec3 d = glm::normalize(glm::vec3(disc.x * spread, disc.y * spread, 1.0f));
            return {p, d};
        }
        case EmitterShape::box: {
            glm::vec3 half = glm::max(ps.box_size, glm::vec3(0.0f)) * 0.5f;
            glm::vec3 p(random.range(-half.x, half.x), random.range(-half.y, half.y), random.range(-half.z, half.z));
            return {p, glm::vec3(0, 0, 1)};
        }
    }
    return {glm::vec3(0.0f), glm::vec3(0, 0, 1)};
}

}  // namespace

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    delay_left_ = std::max(0.0f, start_delay);
    cycle_time_ = 0.0;
    // Drops any fraction of a particle left over from an earlier run, so the rate starts counting
    // from zero.
    rate_accumulator_ = 0.0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() {
    particles_.clear();
    previous_world_.clear();
}

void ParticleSystem::emit(int count) {
    if (count <= 0 || !attached()) return;
    spawn(count, engine().random());
    // New particles carry only their start values; without this they would show the default colour
    // and size until the next step.
    update_looks();
}

void ParticleSystem::awake() {
    if (play_on_awake) play();
}

void ParticleSystem::on_enable() {
    if (auto* runner = engine().system<ParticleSystemRunner>()) runner->add(*this);
    else engine().log().warning("ParticleSystem on \"" + game_object().name() +
                                "\": no ParticleSystemRunner in the engine, so it will not move");
}

void ParticleSystem::on_disable() {
    if (auto* runner = engine().system<ParticleSystemRunner>()) runner->remove(*this);
}

glm::mat4 ParticleSystem::simulation_to_world() const {
    return simulation_space == SimulationSpace::world ? glm::mat4(1.0f) : transform().local_to_world();
}

// Must be above zero: with a length of 0, a looping system would never use up dt in
// advance_emission and its loop would not end.
double ParticleSystem::cycle_length() const {
    return duration > 0.0f ? double(duration) : 0.02;
}

void ParticleSystem::simulate(float dt, Random& random, const CollisionQuery* query, std::vector<Collider*>& hits) {
    if (dt <= 0.0f) return;
    // Ageing is done inside the predicate, which erase_if applies exactly once to each particle.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime - float(time_slack);
    });
    const bool colliding = collision_enabled && query && *query;
    if (colliding) {
        // Recorded after the dead are erased and before anything moves, so entry i is where
        // particle i starts its sweep. Both ends of a sweep use the object's current transform, so
        // the object's own motion is not part of it.
        previous_world_.clear();
        for (const Particle& p : particles_)
            previous_world_.push_back(simulation_space == SimulationSpace::world ? p.position
                                                                                 : transform().transform_point(p.position));
    }
    age_and_move(dt);
    if (colliding) collide(*query, hits);
    // Comes after the move, so newborn particles stay at their spawn point with age 0 and first
    // move in the next step.
    if (emitting_) advance_emission(dt, random);
    update_looks();
}

void ParticleSystem::age_and_move(float dt) {
    glm::vec3 fall(0.0f, -gravity * gravity_modifier, 0.0f);
    // Gravity points down in the world, while local velocities are in the object's frame;
    // unturned, particles of a tilted emitter would fall along its own -Y.
    if (simulation_space == SimulationSpace::local) fall = transform().inverse_transform_direction(fall);
    for (Particle& p : particles_) {
        // Velocity changes before position, so gravity already counts in this step: from rest with
        // a modifier of 1 and a 0.02 s step, speed becomes 0.1962 m/s and the particle drops about
        // 0.0039 m.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
}

void ParticleSystem::collide(const CollisionQuery& query, std::vector<Collider*>& hits) {
    const bool local = simulation_space == SimulationSpace::local;
    const float radius = std::max(collision_radius, 0.0f);
    // Survivors are packed to the front in order. kept never passes i, so no unread particle is
    // overwritten, and previous_world_ is still read by the old index i.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        const glm::vec3 now = local ? transform().transform_point(p.position) : p.position;
        ParticleContact contact = query(previous_world_[i], now, radius, static_cast<std::uint32_t>(collides_with));
        bool dies = false;
        if (!contact.colliders.empty()) {
            for (Collider* c : contact.colliders)
                if (c && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
            if (collision_kill) {
                dies = true;
            } else {
                glm::vec3 n = local ? transform().inverse_transform_direction(contact.normal) : contact.normal;
                // glm::reflect expects a unit normal. The bounce factor then scales the whole
                // velocity, sliding included: (1, -4, 0) on a floor with bounce 0.5 becomes (0.5,
                // 2, 0).
                if (glm::length(n) > 1e-6f) n = glm::normalize(n);
                // Back to where the step began (outside the surface), heading away from it.
                p.velocity = glm::reflect(p.velocity, n) * std::clamp(bounce, 0.0f, 1.0f);
                p.position = local ? transform().inverse_transform_point(previous_world_[i]) : previous_world_[i];
            }
        }
        if (!dies) particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::advance_emission(double dt, Random& random) {
    // A step may end the delay partway, and the rest of it emits: with a 0.03 s delay and 0.02 s
    // steps, the second step waits 0.01 s and emits for 0.01 s.
    if (delay_left_ > 0.0) {
        const double used = std::min(delay_left_, dt);
        delay_left_ -= used;
        dt -= used;
        if (delay_left_ > time_slack) return;
        delay_left_ = 0.0;
    }
    const double length = cycle_length();
    // Splits a step that crosses the end of a cycle. With a duration of 0.05 and a step from 0.04
    // to 0.06, it emits for 0.04 to 0.05, then for 0 to 0.01 of the next cycle.
    while (emitting_ && dt > 0.0) {
        const double end = cycle_time_ + dt;
        if (end < length - time_slack) {
            emit_span(cycle_time_, end, random);
            cycle_time_ = end;
            return;
        }
        emit_span(cycle_time_, length, random);
        dt = std::max(0.0, end - length);
        if (looping) {
            cycle_time_ = 0.0;
            // A remainder this small is rounding, so the new cycle begins with the next step.
            if (dt <= time_slack) return;
        } else {
            // Also ends the loop; the clock rests at the cycle's end until play resets it.
            emitting_ = false;
            cycle_time_ = length;
        }
    }
}

void ParticleSystem::emit_span(double from, double to, Random& random) {
    // Carries fractions between steps: 10 per second over 0.02 s adds 0.2, so one particle appears
    // every fifth step.
    rate_accumulator_ += std::max(0.0, double(rate_over_time)) * (to - from);
    const double whole = std::floor(rate_accumulator_ + 1e-6);
    // The small allowance in the floor can take slightly more than has accumulated, which would
    // leave a negative remainder.
    rate_accumulator_ = std::max(0.0, rate_accumulator_ - whole);
    int count = static_cast<int>(std::min(whole, double(max_particles) + 1.0));

    // Each moment belongs to exactly one span: [from, to) shifted by the slack, so a burst at
    // a step boundary fires once, in the step that begins there.
    const double lo = from - time_slack;
    const double hi = to - time_slack;
    const double length = cycle_length();
    for (const ParticleBurst& b : bursts) {
        if (b.count <= 0) continue;
        // A cycles value of 0 repeats until the emission cycle ends. Time 0.1, interval 0.2 and
        // cycles 3 fire at 0.1, 0.3 and 0.5; without a positive interval a burst fires once.
        const int firings = b.cycles == 1 ? 1 : (b.interval > 0.0f ? b.cycles : 1);
        for (int k = 0; b.cycles == 0 || k < firings; ++k) {
            const double at = double(b.time) + double(k) * double(b.interval);
            if (at >= hi || at >= length - time_slack) break;
            if (at >= lo) count += b.count;
            // With no interval the firing time would not advance, and an endless burst would keep
            // this loop running.
            if (b.cycles == 0 && b.interval <= 0.0f) break;
        }
    }
    if (count > 0) spawn(count, random);
}

void ParticleSystem::spawn(int count, Random& random) {
    // Clamped before the conversion, since a negative maximum would turn into a huge unsigned cap.
    const std::size_t cap = static_cast<std::size_t>(std::max(0, max_particles));
    const bool world = simulation_space == SimulationSpace::world;
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        Particle p;
        p.lifetime = std::max(0.0f, start_lifetime.draw(random));
        const float speed = start_speed.draw(random);
        p.start_size = std::max(0.0f, start_size.draw(random));
        p.start_colour = start_colour;
        const Spawn s = spawn_point(*this, random);
        // Tested after all the draws, so a particle without a lifetime still consumes its random
        // numbers and one of count. Testing earlier would shift the values later particles
        // receive.
        if (p.lifetime <= 0.0f) continue;
        p.position = world ? transform().transform_point(s.position) : s.position;
        p.velocity = (world ? transform().transform_direction(s.direction) : s.direction) * speed;
        particles_.push_back(p);
    }
}

// Works from the start values each time, so calling it again does not compound the tint or the
// scaling.
void ParticleSystem::update_looks() {
    const bool curve = !size_over_lifetime.empty();
    const bool gradient = !colour_over_lifetime.keys.empty();
    for (Particle& p : particles_) {
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        p.colour = gradient ? multiply(p.start_colour, colour_over_lifetime.evaluate(t)) : p.start_colour;
        p.size = curve ? p.start_size * size_over_lifetime.evaluate(t) : p.start_size;
    }
}

}  // namespace rg
