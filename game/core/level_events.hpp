#pragma once
/// LevelEvents: the level's typed notices, one channel per event type, kept by the engine as
/// `engine.shared<LevelEvents>()`. A folder tells the folders above it what happened by
/// publishing an event declared in level_event_types.hpp; they subscribe and react. Nothing is
/// sent by name and nobody keeps a list of listeners of their own.
///
///     events.subscribe<EnemyKilled>(*this, [this](const EnemyKilled& kill) { ... });
///     events.publish(EnemyKilled{...});
///
/// Delivery rules (the contract every subscriber may rely on):
/// - Synchronous: `publish` returns after every live subscriber has been called, in the order
///   the subscriptions were made.
/// - A subscription lasts as long as its subscriber, the component passed to `subscribe`:
///   once that component, its object or an ancestor of its object is destroyed (or asked to be,
///   by `World::destroy`) the handler is never called again, also in the middle of a delivery
///   (a handler that destroys a later subscriber stops it from hearing this event).
///   Deactivating or disabling a subscriber does not end it: a handler that must not run while
///   its behaviour is off tests that itself.
/// - Subscribing while an event is delivered takes effect from the next event (of any type).
/// - A handler may publish: the nested event is delivered completely, at once, before the outer
///   delivery goes on.
/// Main thread only, like the rest of the object model. Class-wide: the channels outlive scene
/// loads, so a subscription made by a behaviour of the old scene ends with that behaviour.

#include <cassert>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/object/component.hpp"
#include "engine/object/ref.hpp"

namespace game {

class LevelEvents {
public:
    template <class Event>
    using Handler = std::function<void(const Event&)>;

    /// Calls `handler` for every later `publish<Event>` until `subscriber` is destroyed (see the
    /// rules above). `subscriber` must be attached to an object; `handler` must not be empty.
    template <class Event>
    void subscribe(rg::Component& subscriber, Handler<Event> handler) {
        assert(subscriber.attached() && "subscribe with a component on an object");
        assert(handler && "subscribe with a handler");
        Channel<Event>& c = channel<Event>();
        if (c.delivering == 0) c.prune();
        c.entries.push_back(Entry<Event>{rg::Ref<rg::Component>(&subscriber), std::move(handler)});
    }

    /// Delivers `event` to the live subscribers of its type, in subscription order.
    template <class Event>
    void publish(const Event& event) {
        Channel<Event>& c = channel<Event>();
        // Entries live in a deque and are only removed outside a delivery, so the one being
        // called stays put while its handler subscribes more (which wait for the next event).
        const std::size_t count = c.entries.size();
        ++c.delivering;
        for (std::size_t i = 0; i < count; ++i) {
            Entry<Event>& entry = c.entries[i];
            if (live(entry.subscriber)) entry.handler(event);
        }
        if (--c.delivering == 0) c.prune();
    }

    /// Subscriptions to `Event` whose subscriber is still live.
    template <class Event>
    std::size_t subscriber_count() const {
        auto it = channels_.find(std::type_index(typeid(Event)));
        if (it == channels_.end()) return 0;
        std::size_t n = 0;
        for (const auto& entry : static_cast<const Channel<Event>&>(*it->second).entries)
            if (live(entry.subscriber)) ++n;
        return n;
    }

    /// False once `subscriber` is gone or it, its object or one of that object's ancestors has
    /// been asked to be destroyed.
    static bool live(const rg::Ref<rg::Component>& subscriber);

private:
    template <class Event>
    struct Entry {
        rg::Ref<rg::Component> subscriber;
        Handler<Event> handler;
    };
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class Event>
    struct Channel final : ChannelBase {
        std::deque<Entry<Event>> entries;
        int delivering = 0;
        void prune() {
            std::erase_if(entries, [](const Entry<Event>& e) { return !live(e.subscriber); });
        }
    };

    template <class Event>
    Channel<Event>& channel() {
        auto& slot = channels_[std::type_index(typeid(Event))];
        if (!slot) slot = std::make_unique<Channel<Event>>();
        return static_cast<Channel<Event>&>(*slot);
    }

    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> channels_;
};

}  // namespace game
