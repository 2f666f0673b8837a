/*
 * Delivers notifications by walking a vector by index, and puts off erasing entries while a raise
 * is running so that the indexes of the running loop stay valid.
 */
#include "engine/core/StaticEvent.h"

#include <algorithm>

namespace starlane {

StaticEvent::SubscriptionId StaticEvent::Subscribe(Handler handler) {
    SubscriptionId id = nextId++;
    entries.push_back({id, std::move(handler), false});
    return id;
}

void StaticEvent::Unsubscribe(SubscriptionId id) {
    for (Entry& entry : entries) {
        if (entry.id == id) entry.removed = true;
    }
    if (raising == 0) {
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }
}

void StaticEvent::Raise() {
    ++raising;
    // Taken once: entries appended by handlers land at or past this index and are not reached.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].removed) continue;
        // Copy: the handler may subscribe and so move the vector.
        Handler handler = entries[i].handler;
        handler();
    }
    // A nested raise leaves the counter above zero, so the outermost one does the erasing.
    if (--raising == 0) {
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }
}

std::size_t StaticEvent::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace starlane
