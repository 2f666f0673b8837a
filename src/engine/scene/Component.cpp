/*
 * Forwards object queries to the owning game object and manages a component's enabled flag and
 * routines. SetEnabled() shares `enabledCalled` with the game object's activation code, which
 * keeps OnEnable and OnDisable paired whichever side triggers them.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

// The remaining fields keep their defaults, so a copy has no owner or routines and gets its own
// Awake.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

World& Component::GetWorld() const { return gameObject->GetWorld(); }

const std::string& Component::Name() const { return gameObject->Name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->ActiveInHierarchy() && !destroyRequested;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Here only the flag changes; GameObject::ActivateComponents reads it when the object becomes
    // active.
    if (!gameObject || !gameObject->ActiveInHierarchy() || !awoken || destroyRequested) return;
    if (value) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enabledCalled = true;
        OnEnable();
        GetWorld().QueueStart(*this);
    } else if (enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->ActiveInHierarchy() || destroyRequested) {
        if (gameObject) {
            GetWorld().GetLog().Error("routine not started: the object \"" + Name() + "\" is inactive");
        }
        return {};
    }
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; });
    std::shared_ptr<RoutineState> state = GetWorld().Routines().Start(*this, std::move(routine));
    // A routine without a wait has already finished inside Start, so it need not be tracked.
    if (!state->finished && !state->stopped) routines.push_back(state);
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.state && handle.state->owner == this) GetWorld().Routines().Stop(handle.state);
}

void Component::StopAllRoutines() {
    if (!gameObject) return;
    std::vector<std::shared_ptr<RoutineState>> stopping;
    // Emptying the member first keeps this loop valid if stopping a routine changes `routines`.
    stopping.swap(routines);
    for (const std::shared_ptr<RoutineState>& state : stopping) GetWorld().Routines().Stop(state);
}

}  // namespace starlane
