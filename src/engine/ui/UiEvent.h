// A list of listeners called in the order they were added: a button's click, a toggle's change,
// an input field's end of edit, a scroll view's drags.
//
// Traps:
// - A listener that captures a component must be added with that component as its owner
//   (AddListener(*this, ...)): once the owner is removed from the world the listener is dropped
//   instead of being called on a dead object.
// - Invoke calls the listeners present when it began; one removed during the call is not called
//   any more, one added is first called by the next Invoke (the same rule as StaticEvent).
// - Copying an element (World::Instantiate) does not copy its listeners: they belong to the
//   original's owners. Add them to the copy after instantiating.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace starlane::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UiEvent() = default;
    /// A copy starts without listeners (see the traps above).
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a listener that lives as long as the event; the id removes it.
    ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
    /// Adds a listener that is dropped once `owner` is removed from the world.
    ListenerId AddListener(Object& owner, Listener listener) { return Add(std::move(listener), &owner); }
    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        for (Entry& entry : entries) {
            if (entry.id == id) entry.removed = true;
        }
        Compact();
    }
    /// Removes every listener.
    void RemoveAllListeners() {
        for (Entry& entry : entries) entry.removed = true;
        Compact();
    }
    /// Listeners that would be called now.
    int ListenerCount() const {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed && e.OwnerAlive(); }));
    }
    /// Calls every listener in order.
    void Invoke(Args... args) {
        ++invoking;
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].removed) continue;
            if (!entries[i].OwnerAlive()) {
                entries[i].removed = true;
                continue;
            }
            Listener listener = entries[i].listener;  // the vector may grow during the call
            listener(args...);
        }
        --invoking;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool owned;
        Ref<Object> owner;
        bool removed;
        bool OwnerAlive() const { return !owned || owner.IsAlive(); }
    };

    ListenerId Add(Listener listener, Object* owner) {
        const ListenerId id = nextId++;
        entries.push_back({id, std::move(listener), owner != nullptr, Ref<Object>(owner), false});
        return id;
    }
    void Compact() {
        if (invoking == 0) std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> entries;
    ListenerId nextId = 1;
    int invoking = 0;
};

}  // namespace starlane::ui
