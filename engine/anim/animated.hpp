#pragma once
/// Animated: the shared base of Animator and ClipPlayer. It joins the AnimationSystem while
/// active and enabled, writes poses through a PoseWriter and calls clip events by name.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/pose.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

class Animated : public Behaviour {
public:
    /// One frame of animation; `seconds` is the frame's scaled delta time.
    virtual void advance(float seconds) = 0;

    void on_enable() override;
    void on_disable() override;

protected:
    PoseWriter& writer();
    /// Calls each event's method on the behaviours of this object, in order. Stops early if
    /// a handler deactivated the object.
    void fire(const std::vector<const ClipEvent*>& events);
    /// Logs `text` as a warning the first time `key` is seen on this component.
    void warn_once(const std::string& key, const std::string& text);
    /// "Animator on 'Zombie'" style prefix for log lines.
    std::string label() const;

private:
    virtual std::string_view kind() const = 0;
    std::optional<PoseWriter> writer_;
    std::set<std::string> warned_;
};

}  // namespace rg
