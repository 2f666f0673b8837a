/*
 * Builds scene objects, attaches their components and carries activation changes down the
 * transform tree. SetActive() and RefreshActive() work out the effective state, then run the
 * component hooks, parent before children. Hooks may change this same state while it is being
 * walked, so the code checks the flags again after calling them.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace starlane {

void GameObject::SetTag(std::string value) {
    // The id is taken first, since the move below empties `value`.
    tagId = world->InternTag(value);
    tag = std::move(value);
}

GameObject::GameObject(World& owner, std::string objectName, bool templateObject)
    : world(&owner), name(std::move(objectName)), isTemplate(templateObject) {
    auto made = std::make_unique<Transform>();
    transform = made.get();
    Attach(std::move(made), 0, &CloneComponent<Transform>);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    assert(value >= 0 && value < 32 && "layers are 0 to 31");
    // Still limits the value where asserts are compiled out: 40 becomes 31, -1 becomes 0.
    layer = value < 0 ? 0 : (value > 31 ? 31 : value);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, HookMask componentHooks, Cloner cloner) {
    Component& attached = *component;
    attached.gameObject = this;
    attached.hooks = componentHooks;
    hooks |= componentHooks;
    components.push_back(std::move(component));
    cloners.push_back(cloner);
    // A template only stores its components: they are not registered with the world and run no
    // hooks.
    if (isTemplate) return attached;
    world->Register(attached);
    if (activeInHierarchy) {
        attached.awoken = true;
        attached.Awake();
        // Awake may have deactivated the object, or toggled this component so that SetEnabled()
        // already ran OnEnable; checking again prevents a wrong or second call.
        if (activeInHierarchy && attached.enabled && !attached.enabledCalled && !attached.destroyRequested) {
            attached.enabledCalled = true;
            attached.OnEnable();
            world->QueueStart(attached);
        }
    }
    return attached;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* parent = transform->Parent();
    RefreshActive(parent ? parent->GetGameObject().activeInHierarchy : true);
}

bool GameObject::LooksActive() const {
    // A template's `activeInHierarchy` stays false, so its own flags are followed up through the
    // parents instead.
    if (!isTemplate) return activeInHierarchy;
    const Transform* parent = transform->Parent();
    return activeSelf && (!parent || parent->GetGameObject().LooksActive());
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = !isTemplate && !destroyRequested && parentActive && activeSelf;
    // An unchanged state ends the walk here: under an inactive parent, SetActive(true) only
    // records the flag.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // A snapshot: hooks may reparent children.
    std::vector<Transform*> kids = transform->Children();
    for (Transform* kid : kids) {
        // A child moved elsewhere by a hook is skipped, and the flag is read afresh in case a hook
        // changed it.
        if (kid->Parent() == transform) kid->GetGameObject().RefreshActive(activeInHierarchy);
    }
}

void GameObject::ActivateComponents() {
    // Indexing survives hooks that add components, and the loop ends once a hook deactivates the
    // object.
    for (std::size_t i = 0; i < components.size() && activeInHierarchy; ++i) {
        Component* component = components[i].get();
        if (component->destroyRequested) continue;
        if (!component->awoken) {
            component->awoken = true;
            component->Awake();
            if (!activeInHierarchy) break;
        }
        if (component->enabled && !component->enabledCalled && !component->destroyRequested) {
            component->enabledCalled = true;
            component->OnEnable();
            world->QueueStart(*component);
        }
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < components.size() && !activeInHierarchy; ++i) {
        Component* component = components[i].get();
        if (component->enabledCalled) {
            component->enabledCalled = false;
            component->OnDisable();
        }
        // Runs for disabled components too, because their routines keep going until the object is
        // deactivated.
        component->StopAllRoutines();
    }
}

}  // namespace starlane
