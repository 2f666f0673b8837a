// A notification without arguments: subscribe, unsubscribe, raise in subscription order.
//
// Raising calls the handlers that were subscribed when the raise began, in subscription order.
// A handler may subscribe or unsubscribe (itself or others) during a raise: one added then is
// first called by the next raise, one removed then is not called any more, not even later in the
// same raise. The same handler may be subscribed twice; it is then called twice.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace starlane {

class StaticEvent {
public:
    using Handler = std::function<void()>;
    using SubscriptionId = std::uint64_t;

    /// Adds a handler; the id removes it again.
    SubscriptionId Subscribe(Handler handler);
    /// Removes a handler; unknown or already removed ids are ignored.
    void Unsubscribe(SubscriptionId id);
    /// Calls every subscribed handler in order.
    void Raise();
    /// Number of handlers subscribed now.
    std::size_t Count() const;

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool removed;
    };
    std::vector<Entry> entries;
    SubscriptionId nextId = 1;
    int raising = 0;
};

}  // namespace starlane
