#pragma once
/// Quality: the graphics quality levels and the current one, as a class-wide value
/// (`engine.shared<Quality>()`). The renderer reads the current level's settings each frame;
/// systems that hold costly resources (shadow maps, render targets) listen for changes. The
/// game keeps the player's choice in its own preference and calls set_level at start-up.
///
/// The built-in levels, chosen for the phones and tablets the game targets first:
///   0 "Low"     no shadows (resolution 0), render scale 0.7, particle density 0.4, no AA
///   1 "Medium"  1024 px shadows,            render scale 0.85, particle density 0.7, no AA
///   2 "High"    2048 px shadows,            render scale 1.0, particle density 1.0, AA on
/// A fresh value starts on "Medium": safe everywhere until the player's choice is applied.

#include <functional>
#include <string>
#include <vector>

namespace rg {

class Log;

struct QualityLevel {
    std::string name;
    /// Edge of the square shadow map in pixels; 0 means no shadows are drawn.
    int shadow_resolution = 1024;
    /// Fraction of the screen resolution the world is drawn at [Limit: 0.25 to 1].
    float render_scale = 1.0f;
    /// Multiplier of every particle system's emission [Limit: 0 to 1].
    float particle_density = 1.0f;
    bool anti_aliasing = false;
};

/// What a listener is told, after the change has taken effect.
struct QualityChange {
    int previous = 0;
    int current = 0;
    /// False asks listeners to skip costly work now (the change happens again with true,
    /// or is only previewed): e.g. keep the shadow map and just stop drawing into it.
    bool apply_expensive_changes = true;
};

class Quality {
public:
    using Listener = std::function<void(const QualityChange&)>;

    /// The three built-in levels, current level 1.
    Quality();

    /// Replaces the levels (content may name its own). An empty list is ignored with a
    /// warning on `log`; the current level is clamped into the new range without notice.
    void set_levels(std::vector<QualityLevel> levels, Log& log);
    const std::vector<QualityLevel>& levels() const { return levels_; }
    int level_count() const { return static_cast<int>(levels_.size()); }
    std::vector<std::string> names() const;

    int level() const { return current_; }
    const QualityLevel& settings() const { return levels_[static_cast<std::size_t>(current_)]; }

    /// Switches to level `index`. Out of range, the level is clamped into range and one
    /// warning goes to `log`. Listeners are called, in the order they were added, only when
    /// the level actually changes. Returns the level now current.
    int set_level(int index, bool apply_expensive_changes, Log& log);
    /// One step up or down, staying in range (no warning at the ends).
    int increase_level(bool apply_expensive_changes, Log& log);
    int decrease_level(bool apply_expensive_changes, Log& log);

    /// Adds a listener; the id removes it again. Listeners must not add or remove listeners
    /// from inside the call.
    int add_listener(Listener listener);
    void remove_listener(int id);

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<QualityLevel> levels_;
    int current_ = 1;
    int next_listener_id_ = 1;
    std::vector<Entry> listeners_;
};

}  // namespace rg
