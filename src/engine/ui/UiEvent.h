// A list of listeners called in the order they were added: a button's click, a toggle's change,
// an input field's end of edit, a scroll view's drags.
//
// Traps:
// - A listener that captures a component must be added with that component as its owner
//   (AddListener(*this, ...)): once the owner is removed from the world the listener is dropped
//   instead of being called on a dead object.
// - Invoke calls the listeners present when it began; one removed during the call is not called
//   any more, one added is first called by the next Invoke (the same rule as StaticEvent).
// - A listener may free the event during the call: outside a frame a scene load happens at once
//   and removes the button whose click loaded it. The listeners of an event that is gone are not
//   called any more; the listener list lives in a shared block that the running Invoke keeps.
// - Copying an element (World::Instantiate) does not copy its listeners: they belong to the
//   original's owners. Add them to the copy after instantiating.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace starlane::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UiEvent() : state(std::make_shared<State>()) {}
    /// A copy starts without listeners (see the traps above).
    UiEvent(const UiEvent&) : UiEvent() {}
    UiEvent& operator=(const UiEvent&) = delete;
    /// Tells a running Invoke to call nothing more.
    ~UiEvent() { state->gone = true; }

    /// Adds a listener that lives as long as the event; the id removes it.
    ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
    /// Adds a listener that is dropped once `owner` is removed from the world.
    ListenerId AddListener(Object& owner, Listener listener) { return Add(std::move(listener), &owner); }
    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        for (Entry& entry : state->entries) {
            if (entry.id == id) entry.removed = true;
        }
        state->Compact();
    }
    /// Removes every listener.
    void RemoveAllListeners() {
        for (Entry& entry : state->entries) entry.removed = true;
        state->Compact();
    }
    /// Listeners that would be called now.
    int ListenerCount() const {
        return static_cast<int>(std::count_if(state->entries.begin(), state->entries.end(),
                                              [](const Entry& e) { return !e.removed && e.OwnerAlive(); }));
    }
    /// Calls every listener in order; stops when a listener frees this event.
    void Invoke(Args... args) {
        const std::shared_ptr<State> keep = state;  // outlives this event when a listener frees it
        ++keep->invoking;
        const std::size_t count = keep->entries.size();
        for (std::size_t i = 0; i < count && !keep->gone; ++i) {
            Entry& entry = keep->entries[i];
            if (entry.removed) continue;
            if (!entry.OwnerAlive()) {
                entry.removed = true;
                continue;
            }
            Listener listener = entry.listener;  // the list may grow during the call
            listener(args...);
        }
        --keep->invoking;
        keep->Compact();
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
    struct State {
        std::vector<Entry> entries;
        ListenerId nextId = 1;
        int invoking = 0;
        bool gone = false;
        void Compact() {
            if (invoking == 0) std::erase_if(entries, [](const Entry& e) { return e.removed; });
        }
    };

    ListenerId Add(Listener listener, Object* owner) {
        const ListenerId id = state->nextId++;
        state->entries.push_back({id, std::move(listener), owner != nullptr, Ref<Object>(owner), false});
        return id;
    }

    std::shared_ptr<State> state;
};

}  // namespace starlane::ui
