#pragma once
/// UiEvent: a list of callbacks a widget calls when something happens to it (a click, a new
/// slider value). Callbacks run at once, in the order they subscribed, on the main thread,
/// during the UI system's pointer routing (begin_frame) or inside the call that raised it.
///
/// A callback subscribed with an owner component is skipped and dropped once that component
/// is destroyed, so a behaviour need not unsubscribe in on_destroy. A callback may subscribe or
/// unsubscribe others while the event runs; the change applies from the next raise.

#include <functional>
#include <utility>
#include <vector>

#include "engine/object/component.hpp"
#include "engine/object/ref.hpp"

namespace rg {

template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a callback; returns an id for `unsubscribe`.
    int subscribe(Callback callback) { return add(std::move(callback), nullptr); }
    /// Adds a callback that lives as long as `owner`.
    int subscribe(Component& owner, Callback callback) { return add(std::move(callback), &owner); }
    /// Removes a callback by id; an unknown id changes nothing.
    void unsubscribe(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    /// Calls every callback with `args`.
    void invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (!e.owned || e.owner) e.callback(args...);
    }
    /// Live subscriptions.
    std::size_t subscriber_count() const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += (!e.owned || e.owner) ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        int id;
        Callback callback;
        bool owned;
        Ref<Component> owner;
    };
    int add(Callback callback, Component* owner) {
        entries_.push_back(Entry{next_id_, std::move(callback), owner != nullptr, Ref<Component>(owner)});
        return next_id_++;
    }
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

}  // namespace rg
