#pragma once
/// ParticleSystem: an emitter of short-lived points (sparks, blood, smoke, muzzle flashes) whose
/// positions, colours and sizes the renderer draws.
///
/// The simulation runs in ParticleSystemRunner's fixed step (0.02 s of scaled time), so a paused
/// game (time scale 0) freezes every particle. Each step, in order:
///   1. live particles age by the step; those at or past their lifetime die
///   2. survivors fall by gravity_modifier * 9.81 m/s² and move by their velocity
///   3. with collisions on, particles that touched a collider die or bounce, and the by-name
///      message "OnParticleCollision" is sent (see the runner for order and dedup):
///        - to the system's object, once per collider touched, with that collider's
///          GameObject* as the argument;
///        - to each object struck (the collider's object and, for a collider on a rigid body,
///          the body's object), once per step, with this system's GameObject* as the
///          argument: how a flame's particles tell an enemy it is burning.
///   4. while emitting (and after start_delay), the rate and the bursts due in the step add
///      particles at age 0, up to max_particles
///   5. colour and size are set from their start values and the over-lifetime settings
/// Every random draw comes from the engine's Random, so a run is a pure function of its seed.
///
/// Spawn shapes are in the object's frame: point (random directions from the origin), sphere
/// (inside `shape_radius`, outwards), cone (from a disc of `shape_radius` across +Z, within
/// `cone_angle` degrees of +Z), box (inside `box_size`, along +Z). In local simulation space
/// particle positions and velocities are in the object's frame (the renderer multiplies by the
/// object's local_to_world); in world space they are world values and the object's later moves
/// leave them be.
///
/// Bad settings never crash: negative rates, counts and lifetimes are taken as 0, a duration
/// at or below 0 is taken as one fixed step.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animation_curve.hpp"
#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/render_data/particle_values.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class Random;
class Collider;

/// One live particle, as the renderer reads it.
struct Particle {
    glm::vec3 position{0.0f};  ///< metres, in the system's simulation space
    glm::vec3 velocity{0.0f};  ///< metres per second, in the system's simulation space
    Color colour;              ///< start colour tinted by colour over lifetime
    float size = 1.0f;         ///< metres across: start size times size over lifetime
    float age = 0.0f;          ///< seconds since birth
    float lifetime = 1.0f;     ///< seconds it lives in all
    Color start_colour;        ///< as drawn at birth
    float start_size = 1.0f;   ///< as drawn at birth
};

/// What a particle touched in one step: every collider it overlaps (empty for none) and the
/// surface normal to bounce on (unit; pointing away from the surface).
struct ParticleContact {
    std::vector<Collider*> colliders;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class ParticleSystem : public Behaviour {
public:
    static constexpr float gravity = 9.81f;  ///< m/s², scaled by gravity_modifier

    // --- main ---
    float duration = 5.0f;         ///< seconds of one cycle of emission [Limit: > 0]
    bool looping = true;           ///< start a new cycle at the end of each one
    bool play_on_awake = true;     ///< play() when the object first wakes
    float start_delay = 0.0f;      ///< seconds between play() and the first emission
    int max_particles = 1000;      ///< live particles at most; extra spawns are dropped
    FloatRange start_lifetime = FloatRange::constant(5.0f);  ///< seconds
    FloatRange start_speed = FloatRange::constant(5.0f);     ///< metres per second
    FloatRange start_size = FloatRange::constant(1.0f);      ///< metres
    Color start_colour = Color::white();
    float gravity_modifier = 0.0f; ///< times 9.81 m/s² downwards (world -Y)
    SimulationSpace simulation_space = SimulationSpace::local;

    // --- emission ---
    float rate_over_time = 10.0f;  ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // --- shape ---
    EmitterShape shape = EmitterShape::cone;
    float shape_radius = 1.0f;     ///< metres (sphere, cone base)
    float cone_angle = 25.0f;      ///< degrees from +Z [Limit: 0 to 90]
    glm::vec3 box_size{1.0f};      ///< metres, full extents

    // --- over lifetime (t = age / lifetime, 0 to 1) ---
    ColorGradient colour_over_lifetime;  ///< multiplies start colour; no keys = no change
    AnimationCurve size_over_lifetime;   ///< multiplies start size; an empty curve = no change

    // --- collision ---
    bool collision_enabled = false;
    /// Layers particles collide with, one bit per layer; -1 (every bit) is every layer.
    int collides_with = -1;
    bool collision_kill = true;    ///< particles that hit die; otherwise they bounce
    float bounce = 0.5f;           ///< share of speed kept on a bounce [Limit: 0 to 1]
    float collision_radius = 0.05f;///< metres: how close counts as a touch

    // --- look (read by the renderer) ---
    /// How particles meet the picture: `alpha` (smoke, blood) or `additive` (sparks, fire);
    /// `opaque` is drawn as alpha.
    BlendMode blend = BlendMode::alpha;
    /// Each particle's texture, as for Material::texture; the default is a soft round dot.
    std::string texture = "builtin:radial";

    // --- control ---
    /// Starts (or restarts) emission from the beginning of a cycle, after start_delay.
    /// Live particles are kept. Does nothing while already emitting.
    void play();
    /// Emission stops; live particles run out their lifetimes.
    void stop();
    /// Removes every live particle at once; emission goes on if it was on.
    void clear();
    void stop_and_clear() {
        stop();
        clear();
    }
    /// Spawns `count` particles at once (one-shot effects), emitting or not, up to max_particles.
    /// Negative counts do nothing.
    void emit(int count);

    /// Emitting, or particles still alive.
    bool is_playing() const { return emitting_ || !particles_.empty(); }
    /// Playing and not stopped: emitting now or waiting out start_delay.
    bool is_emitting() const { return emitting_; }
    /// Seconds into the current cycle (0 while waiting out the start delay).
    float cycle_time() const { return static_cast<float>(cycle_time_); }

    std::span<const Particle> particles() const { return particles_; }
    /// From the simulation space to the world: the object's local_to_world in local space,
    /// identity in world space (the renderer's model matrix for the particles).
    glm::mat4 simulation_to_world() const;
    std::size_t particle_count() const { return particles_.size(); }

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    /// Hit test for particle collisions: what a particle moving from `from` to `to` (both in
    /// world space, metres) with `radius` touched among colliders on `mask`'s layers.
    using CollisionQuery = std::function<ParticleContact(const glm::vec3& from, const glm::vec3& to, float radius,
                                                         std::uint32_t mask)>;
    /// Runner internal: advances the simulation by `dt` seconds. With collisions on and a
    /// query given, the colliders touched are appended to `hits` (each once).
    void simulate(float dt, Random& random, const CollisionQuery* query, std::vector<Collider*>& hits);

    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    void age_and_move(float dt);
    void collide(const CollisionQuery& query, std::vector<Collider*>& hits);
    void advance_emission(double dt, Random& random);
    /// Emission due while the cycle clock runs from `from` to `to` seconds (to <= duration).
    void emit_span(double from, double to, Random& random);
    void spawn(int count, Random& random);
    void update_looks();
    double cycle_length() const;

    std::vector<Particle> particles_;
    std::vector<glm::vec3> previous_world_;  // collision sweeps start here
    bool emitting_ = false;
    double delay_left_ = 0.0;
    double cycle_time_ = 0.0;
    double rate_accumulator_ = 0.0;
    bool cycle_started_ = false;  // the first step of a cycle includes its time 0
};

}  // namespace rg
