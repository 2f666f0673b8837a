// A scene object: a name, a tag, a layer, an active flag, a transform and components.
//
// Objects are created and owned by their World (World::CreateObject, World::Instantiate) and
// removed by World::Destroy at the end of the frame; never `new` or `delete` one. Hold a
// Ref<GameObject> across frames.
//
// Activation: ActiveSelf() is the object's own flag; ActiveInHierarchy() is true when it and all
// its parents are active (a template is never active in the hierarchy).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace starlane {

class World;

class GameObject final : public Object {
public:
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// The tag; "Untagged" unless set.
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);
    /// The tag as this world's number for it (World::InternTag): equal numbers, equal tags.
    std::uint32_t TagId() const { return tagId; }
    bool CompareTag(const std::string& value) const { return tag == value; }
    /// Layer in [0, 31], for physics masks.
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the object's own flag; enable/disable hooks run at once for the affected subtree.
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform; }
    World& GetWorld() const { return *world; }
    /// Whether this is a template (never active, only copied by Instantiate).
    bool IsTemplate() const { return isTemplate; }
    /// Whether World::Destroy was called for it (it goes at the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested; }

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// The first T on this object or its descendants (depth first); inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same into `out` (cleared first), so that a caller can keep one buffer across frames.
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    /// The first T on this object or its ancestors; inactive ones only if asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Every component, the Transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// The union of the hooks of this object's components.
    HookMask Hooks() const { return hooks; }
    /// Calls a hook on every live component of this object that overrides it, in order.
    template <class F>
    void ForEachWithHook(Hook hook, F&& call) const;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(World& world, std::string name, bool isTemplate);

    Component& Attach(std::unique_ptr<Component> component, HookMask componentHooks, Cloner cloner);
    void RefreshActive(bool parentActive);
    // Active in the hierarchy; for a template, whether it would be once instantiated.
    bool LooksActive() const;
    void ActivateComponents();
    void DeactivateComponents();
    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    World* world;
    std::string name;
    std::string tag = "Untagged";
    std::uint32_t tagId = 0;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isTemplate;
    bool destroyRequested = false;
    bool dontDestroyOnLoad = false;
    HookMask hooks = 0;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<Cloner> cloners;  // parallel to components
};

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        assert(false && "this component cannot be copied by Instantiate: give it a copy constructor");
        return nullptr;
    }
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    static_assert(!std::is_same_v<T, Transform>, "every object has its Transform already");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(Attach(std::move(component), HooksOf<T>(), &CloneComponent<T>));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const std::unique_ptr<Component>& component : components) {
        if (component->destroyRequested) continue;
        if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const std::unique_ptr<Component>& component : components) {
        if (component->destroyRequested) continue;
        if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) {
    if (!includeInactive && !object.LooksActive()) return;
    for (const std::unique_ptr<Component>& component : object.components) {
        if (component->destroyRequested) continue;
        if (T* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (Transform* child : object.transform->Children()) {
        CollectInChildren(child->GetGameObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(*this, includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(*this, includeInactive, found, false);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    out.clear();
    CollectInChildren(*this, includeInactive, out, false);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = transform; at; at = at->Parent()) {
        const GameObject& object = at->GetGameObject();
        if (!includeInactive && !object.LooksActive()) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class F>
void GameObject::ForEachWithHook(Hook hook, F&& call) const {
    if (!HasHook(hooks, hook)) return;
    // By index: a hook may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->destroyRequested && HasHook(component->hooks, hook)) call(*component);
    }
}

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace starlane
