// A piece of behaviour attached to a game object; the world calls its hooks.
//
// Hook order (see World.h for the frame): Awake once when the object first becomes active in the
// hierarchy (at once when added to an active object), then OnEnable; OnEnable/OnDisable each time
// the object becomes active/inactive in the hierarchy or the component is enabled/disabled; Start
// once, before the first Update or FixedUpdate; OnDestroy when the object or component is removed
// (after OnDisable), only when Awake ran.
//
// Traps:
// - Override hooks as public members. The world calls only the hooks a class overrides, so a
//   hook that is not overridden costs nothing.
// - A disabled component gets no Update, FixedUpdate or LateUpdate, but its routines go on.
//   Routines stop when the object is deactivated or destroyed, or on StopAllRoutines().
// - Components are created by GameObject::AddComponent and owned by their object; never `new`.
// - To be copied by World::Instantiate, a component must be copy-constructible; keep references
//   to other objects in Ref<T> members so the copy points into the copied tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace starlane {

class Collider;
struct Collision;
class GameObject;
class Transform;
class World;

/// Bits of the hooks a component class overrides.
enum class Hook : std::uint32_t {
    Awake = 1u << 0,
    OnEnable = 1u << 1,
    OnDisable = 1u << 2,
    Start = 1u << 3,
    Update = 1u << 4,
    FixedUpdate = 1u << 5,
    LateUpdate = 1u << 6,
    OnDestroy = 1u << 7,
    OnTriggerEnter = 1u << 8,
    OnTriggerStay = 1u << 9,
    OnTriggerExit = 1u << 10,
    OnCollisionEnter = 1u << 11,
    OnCollisionStay = 1u << 12,
    OnCollisionExit = 1u << 13,
    OnApplicationFocus = 1u << 14,
};
using HookMask = std::uint32_t;
constexpr HookMask operator|(HookMask mask, Hook hook) { return mask | static_cast<HookMask>(hook); }
constexpr bool HasHook(HookMask mask, Hook hook) { return (mask & static_cast<HookMask>(hook)) != 0; }

class Component : public Object {
public:
    ~Component() override;

    // Hooks; override the ones the component needs, as public members.
    /// Once, when the object first becomes active in the hierarchy.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Each time the component stops being active and enabled (also before OnDestroy).
    virtual void OnDisable() {}
    /// Once, before the first Update or FixedUpdate.
    virtual void Start() {}
    /// Every frame while active and enabled.
    virtual void Update() {}
    /// Every fixed step while active and enabled.
    virtual void FixedUpdate() {}
    /// Every frame after every Update and the routines of the frame.
    virtual void LateUpdate() {}
    /// When the object or component is removed, if Awake ran.
    virtual void OnDestroy() {}
    /// A trigger collider of either object started, went on or stopped touching `other`.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// A solid contact with another collider started, went on or ended.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    /// The application gained (true) or lost (false) the input focus.
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

    /// The object this component is attached to.
    GameObject& GetGameObject() const { return *gameObject; }
    /// The object's transform.
    Transform& GetTransform() const;
    /// The world the object lives in.
    World& GetWorld() const;
    /// The object's name and tag.
    const std::string& Name() const;
    bool CompareTag(const std::string& tag) const;

    /// The component's own flag; a disabled component gets no per-frame or per-step hooks.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Whether Start has run.
    bool Started() const { return started; }

    /// Runs a routine on this component: it runs at once until its first wait. A component whose
    /// object is inactive cannot start routines: the error is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component (nothing happens when it has ended).
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine this component started.
    void StopAllRoutines();

    /// Component look-up on this component's object, its children or its parents.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// The hooks this component's class overrides.
    HookMask Hooks() const { return hooks; }

protected:
    Component() = default;
    /// Copies keep the enabled flag; the copy belongs to no object until it is attached.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* gameObject = nullptr;
    HookMask hooks = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyRequested = false;
    bool inStartQueue = false;
    std::vector<std::shared_ptr<RoutineState>> routines;
};

/// The hooks class T overrides (a hook counts when T or a base between it and Component
/// overrides it).
template <class T>
constexpr HookMask HooksOf() {
    HookMask mask = 0;
#define STARLANE_HOOK_BIT(name) \
    if constexpr (!std::is_same_v<decltype(&T::name), decltype(&Component::name)>) mask = mask | Hook::name;
    STARLANE_HOOK_BIT(Awake)
    STARLANE_HOOK_BIT(OnEnable)
    STARLANE_HOOK_BIT(OnDisable)
    STARLANE_HOOK_BIT(Start)
    STARLANE_HOOK_BIT(Update)
    STARLANE_HOOK_BIT(FixedUpdate)
    STARLANE_HOOK_BIT(LateUpdate)
    STARLANE_HOOK_BIT(OnDestroy)
    STARLANE_HOOK_BIT(OnTriggerEnter)
    STARLANE_HOOK_BIT(OnTriggerStay)
    STARLANE_HOOK_BIT(OnTriggerExit)
    STARLANE_HOOK_BIT(OnCollisionEnter)
    STARLANE_HOOK_BIT(OnCollisionStay)
    STARLANE_HOOK_BIT(OnCollisionExit)
    STARLANE_HOOK_BIT(OnApplicationFocus)
#undef STARLANE_HOOK_BIT
    return mask;
}

}  // namespace starlane
