#pragma once
// A behaviour that writes "<label>.<hook>" into a shared journal for every hook it receives,
// so tests can compare whole call sequences.

#include <functional>
#include <string>
#include <vector>

#include "engine/object/behaviour.hpp"

namespace rg::test {

using Journal = std::vector<std::string>;

class HookRecorder : public Behaviour {
public:
    Journal* journal = nullptr;
    std::string label;
    /// Optional extra work per hook, e.g. creating or destroying objects from inside it.
    std::function<void(HookRecorder&, const std::string&)> on_hook;

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed_update"); }
    void update() override { note("update"); }
    void late_update() override { note("late_update"); }
    void on_gui() override { note("on_gui"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

private:
    void note(const std::string& hook) {
        if (journal) journal->push_back(label + "." + hook);
        if (on_hook) on_hook(*this, hook);
    }
};

/// Adds a recorder to `object`. The journal entries for awake/on_enable are written at once
/// when the object is active, so set the journal before adding: this helper does.
inline HookRecorder& record(GameObject& object, Journal& journal, std::string label) {
    // Construct detached-style: fields must be set before attach triggers awake.
    auto recorder = std::make_unique<HookRecorder>();
    recorder->journal = &journal;
    recorder->label = std::move(label);
    HookRecorder& ref = *recorder;
    object.attach(std::move(recorder), typeid(HookRecorder), hooks_of<HookRecorder>());
    return ref;
}

/// Journal entries that end with one of the given hooks, in order.
inline Journal only(const Journal& journal, const std::vector<std::string>& hooks) {
    Journal out;
    for (const auto& entry : journal)
        for (const auto& h : hooks)
            if (entry.size() > h.size() && entry.compare(entry.size() - h.size(), h.size(), h) == 0 &&
                entry[entry.size() - h.size() - 1] == '.')
                out.push_back(entry);
    return out;
}

}  // namespace rg::test
