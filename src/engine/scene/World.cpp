/*
 * Owns the game objects and drives them through frames. Frame advances the clock, runs the fixed
 * steps that fell due, then the Start, Update and LateUpdate passes over registered components,
 * with systems and waiting routines served in between. Destroy only marks and queues;
 * RemoveDestroyed, near the end of the frame, runs the closing hooks, takes the dead out of the
 * lists and frees them, and a scene load requested during the frame follows. The hook lists and
 * queues hold raw pointers, so a component has to leave them before it is freed.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/scene/RemapContext.h"
#include "engine/storage/DataFolder.h"

namespace starlane {

namespace {
// Fixed steps are due when the game clock reaches them; the tolerance absorbs rounding of summed
// frame times so that 1/60 s frames give exactly the expected steps.
constexpr double StepToleranceSeconds = 1e-9;
}  // namespace

World::World(WorldSettings worldSettings)
    : settings(std::move(worldSettings)), random(settings.seed), routines(time, log) {
    log.SetEchoToStderr(settings.logToStderr);
    log.SetStderrLevel(settings.stderrLevel);
    if (settings.dataFolder.empty()) {
        prefs = std::make_unique<PreferenceStore>(log);
        return;
    }
    std::string error = DataFolder::Ensure(settings.dataFolder);
    if (!error.empty()) {
        log.Error(error + "; preferences stay in memory");
        prefs = std::make_unique<PreferenceStore>(log);
        return;
    }
    if (!settings.logFileName.empty()) log.SetFile(settings.dataFolder / settings.logFileName);
    prefs = std::make_unique<PreferenceStore>(log, settings.dataFolder / PreferenceStore::FileName);
}

// Only roots are queued, as RemoveDestroyed collects their subtrees; objects already marked are in
// the queue. Preferences are flushed last so that values stored by the closing hooks are written
// too.
World::~World() {
    // Objects go first: their components may still talk to systems while they are removed.
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (!object->destroyRequested && !object->transform->Parent()) {
            object->destroyRequested = true;
            destroyQueue.push_back(object.get());
        }
    }
    RemoveDestroyed();
    objects.clear();
    prefs->Flush();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    const bool underTemplate = parent && parent->GetGameObject().IsTemplate();
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), underTemplate)));
    GameObject& object = *objects.back();
    if (parent) {
        // Linked by hand rather than through SetParent: a new transform is already dirty and has
        // no world placement to keep, so its local values simply count from the parent.
        object.transform->parent = parent;
        parent->children.push_back(object.transform);
    }
    object.RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return object;
}

GameObject& World::CreateTemplate(std::string name) {
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), true)));
    return *objects.back();
}

// Copies the object, then its components, then its children depth first. Each original and its
// copy go into remap, and made lists the new objects parents first. The callers run remap.Apply()
// once the whole tree exists, since a reference may lead to an object copied later.
GameObject& World::CopyTree(const GameObject& original, Transform* parent, RemapContext& remap,
                            std::vector<GameObject*>& made) {
    const bool underTemplate = parent && parent->GetGameObject().IsTemplate();
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, original.name, underTemplate)));
    GameObject& copy = *objects.back();
    made.push_back(&copy);
    copy.tag = original.tag;
    copy.tagId = original.tagId;
    copy.layer = original.layer;
    copy.activeSelf = original.activeSelf;
    copy.transform->localPosition = original.transform->localPosition;
    copy.transform->localRotation = original.transform->localRotation;
    copy.transform->localScale = original.transform->localScale;
    remap.Map(&original, &copy);
    remap.Map(original.transform, copy.transform);
    // Index 0 is the Transform, which the new object already has and whose local values were
    // copied above. cloners runs parallel to components; a cloner that returns null leaves its
    // component out of the copy.
    for (std::size_t i = 1; i < original.components.size(); ++i) {
        const Component& component = *original.components[i];
        if (component.destroyRequested) continue;
        std::unique_ptr<Component> clone = original.cloners[i](component);
        if (!clone) continue;
        remap.Map(&component, clone.get());
        copy.Attach(std::move(clone), component.hooks, original.cloners[i]);
    }
    if (parent) {
        copy.transform->parent = parent;
        parent->children.push_back(copy.transform);
    }
    for (const Transform* child : original.transform->Children()) {
        if (child->GetGameObject().destroyRequested) continue;
        CopyTree(child->GetGameObject(), copy.transform, remap, made);
    }
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    std::vector<GameObject*> made;
    GameObject* root = nullptr;
    {
        RemapContext remap;
        root = &CopyTree(original, parent, remap, made);
        remap.Apply();
    }
    root->transform->MarkDirty();
    root->RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return *root;
}

GameObject& World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    std::vector<GameObject*> made;
    GameObject* root = nullptr;
    {
        RemapContext remap;
        root = &CopyTree(original, parent, remap, made);
        remap.Apply();
    }
    root->transform->MarkDirty();
    // Position and rotation are world values even under a parent; the scale stays the original's
    // local one. They are set before RefreshActive so that activation finds the object in place.
    root->transform->SetPositionAndRotation(position, rotation);
    root->RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return *root;
}

// A delayed request sets no mark, so an object may have several; the Ref lets Frame drop those
// whose object has gone meanwhile. Asked at 10 s with a delay of 2, the entry is due at 12 s of
// game time, which stands still while timeScale is 0. The mark on an immediate request keeps an
// object from being queued twice.
void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyRequested) return;
    if (delaySeconds > 0.0f) {
        delayedDestroys.push_back({Ref<GameObject>(&object), time.Seconds() + delaySeconds});
        return;
    }
    object.destroyRequested = true;
    destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    if (&component == component.gameObject->transform) {
        log.Error("a Transform cannot be removed; destroy its object instead");
        return;
    }
    if (component.destroyRequested) return;
    component.destroyRequested = true;
    componentDestroyQueue.push_back(&component);
}

// Set on the root because DoLoadScene looks at roots only; the whole tree is kept, not just this
// object.
void World::DontDestroyOnLoad(GameObject& object) { object.transform->Root().GetGameObject().dontDestroyOnLoad = true; }

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> all;
    all.reserve(objects.size());
    for (const std::unique_ptr<GameObject>& object : objects) all.push_back(object.get());
    return all;
}

GameObject* World::Find(const std::string& name) const {
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (object->activeInHierarchy && !object->destroyRequested && object->name == name) return object.get();
    }
    return nullptr;
}

std::uint32_t World::InternTag(const std::string& tag) {
    // The size is read before the insertion, so with three tags known a new one gets id 3, while a
    // known tag keeps the id it has.
    auto [at, added] = tagIds.try_emplace(tag, static_cast<std::uint32_t>(tagIds.size()));
    return at->second;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (object->activeInHierarchy && !object->destroyRequested && object->tag == tag) return object.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (object->activeInHierarchy && !object->destroyRequested && object->tag == tag) found.push_back(object.get());
    }
    return found;
}

void World::Register(Component& component) {
    if (HasHook(component.hooks, Hook::Update)) updateList.push_back(&component);
    if (HasHook(component.hooks, Hook::FixedUpdate)) fixedUpdateList.push_back(&component);
    if (HasHook(component.hooks, Hook::LateUpdate)) lateUpdateList.push_back(&component);
}

void World::QueueStart(Component& component) {
    if (component.started || component.inStartQueue) return;
    component.inStartQueue = true;
    startQueue.push_back(&component);
}

void World::RunStartQueue() {
    // By index: a Start may enable or create more components.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* component = startQueue[i];
        // Cleared before the checks, so a component that is inactive now can be queued again
        // later. started is set before the call, so QueueStart ignores a component that re-enables
        // itself inside Start.
        component->inStartQueue = false;
        if (component->started || !component->IsActiveAndEnabled()) continue;
        component->started = true;
        component->Start();
    }
    startQueue.clear();
}

void World::RunHookPass(std::vector<Component*>& list, Hook hook) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // Disabled components stay in the lists and are passed over here. An object queued for
        // destruction still gets its hooks until RemoveDestroyed deactivates it, since only the
        // component's own mark is tested.
        if (!component->started || !component->enabled || component->destroyRequested ||
            !component->gameObject->activeInHierarchy) {
            continue;
        }
        switch (hook) {
            case Hook::Update:
                component->Update();
                break;
            case Hook::FixedUpdate:
                component->FixedUpdate();
                break;
            case Hook::LateUpdate:
                component->LateUpdate();
                break;
            default:
                break;
        }
    }
}

void World::ForEachSystem(const std::function<void(WorldSystem&)>& call) {
    // A snapshot: a system made during the pass joins from the next pass, and inserting it in
    // order cannot make another system run twice or be skipped.
    if (systemPassDepth == systemSnapshots.size()) systemSnapshots.emplace_back();
    // One buffer per nesting level: a pass started from inside a system's call at depth 0 uses
    // buffer 1 and leaves the outer snapshot alone.
    std::vector<WorldSystem*>& snapshot = systemSnapshots[systemPassDepth];
    snapshot.clear();
    for (const std::unique_ptr<WorldSystem>& system : systems) snapshot.push_back(system.get());
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& value) : depth(value) { ++depth; }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } nested(systemPassDepth);
    for (WorldSystem* system : snapshot) call(*system);
}

void World::FixedStep() {
    time.inFixedStep = true;
    RunStartQueue();
    RunHookPass(fixedUpdateList, Hook::FixedUpdate);
    ForEachSystem([](WorldSystem& system) { system.FixedStep(); });
    routines.ResumeFixedStepWaits();
    time.inFixedStep = false;
}

void World::Frame(double unscaledSeconds) {
    inFrame = true;
    ++time.frameCount;
    time.unscaledDeltaSeconds = unscaledSeconds;
    time.unscaledSeconds += unscaledSeconds;
    // The cap limits how many fixed steps one long frame can cause; unscaledSeconds still takes
    // the full time. A timeScale of 0 leaves the game clock where it is.
    time.deltaSeconds = std::min(unscaledSeconds, Time::MaximumDeltaSeconds) * time.timeScale;
    time.seconds += time.deltaSeconds;

    // Step times are count times length instead of a running sum, so rounding does not build up.
    // With a step of 0.02 s, two steps done and the clock at 0.07, the step due at 0.06 runs and
    // the one at 0.08 waits.
    while (static_cast<double>(time.fixedStepCount + 1) * Time::FixedStepSeconds <=
           time.seconds + StepToleranceSeconds) {
        ++time.fixedStepCount;
        time.fixedSeconds = static_cast<double>(time.fixedStepCount) * Time::FixedStepSeconds;
        FixedStep();
    }

    ForEachSystem([](WorldSystem& system) { system.BeforeUpdate(); });
    RunStartQueue();
    RunHookPass(updateList, Hook::Update);
    routines.ResumeFrameWaits();
    // Runs again so that components queued during Update or by a resumed routine are started in
    // time for this frame's LateUpdate.
    RunStartQueue();
    RunHookPass(lateUpdateList, Hook::LateUpdate);
    ForEachSystem([](WorldSystem& system) { system.Draw(); });
    routines.ResumeEndOfFrameWaits();

    if (!delayedDestroys.empty()) {
        // Split in place into those still waiting (kept in order) and the due ones, in a kept
        // buffer: a frame with removals pending allocates nothing.
        dueDestroys.clear();
        // Where the next waiting entry goes. From due, waiting, gone, waiting, the two waiting
        // entries end up at 0 and 1, and the erase below cuts off the rest.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < delayedDestroys.size(); ++i) {
            DelayedDestroy& entry = delayedDestroys[i];
            if (!entry.object) continue;
            if (time.seconds + StepToleranceSeconds >= entry.at) {
                dueDestroys.push_back(std::move(entry));
            } else {
                if (kept != i) delayedDestroys[kept] = std::move(entry);
                ++kept;
            }
        }
        delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(kept), delayedDestroys.end());
        for (DelayedDestroy& entry : dueDestroys) {
            if (GameObject* object = entry.object.Get()) Destroy(*object);
        }
        dueDestroys.clear();
    }
    RemoveDestroyed();
    if (scenes.pendingIndex >= 0) {
        int index = scenes.pendingIndex;
        // Reset before loading: inFrame is still true, so a LoadScene call from the scene's
        // builder is kept as the request for the end of the next frame.
        scenes.pendingIndex = -1;
        DoLoadScene(index);
    }
    inFrame = false;
}

void World::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

bool World::RunUntil(const std::function<bool()>& done, int maxFrames, double frameSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame(frameSeconds);
        if (done()) return true;
    }
    return false;
}

namespace {
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}
}  // namespace

void World::RemoveDestroyed() {
    // The pass's lists reuse kept buffers (taken out for the pass, so a removal nested in a hook
    // gets lists of its own) and trade them with the queues, which keep theirs.
    std::vector<Component*> components = std::move(removedComponents);
    std::vector<GameObject*> roots = std::move(removedRoots);
    std::vector<GameObject*> dying = std::move(removedObjects);
    // Repeats because the hooks run below may destroy more; each round works on swapped-out lists,
    // so new requests collect in the emptied queues for the next round.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        components.clear();
        components.swap(componentDestroyQueue);
        for (Component* component : components) {
            if (component->gameObject->destroyRequested) continue;  // goes with its object
            if (component->enabledCalled) {
                component->enabledCalled = false;
                component->OnDisable();
            }
            component->StopAllRoutines();
            if (component->awoken) component->OnDestroy();
        }
        roots.clear();
        roots.swap(destroyQueue);
        dying.clear();
        for (GameObject* root : roots) {
            // A child whose parent also goes is handled with the parent.
            bool underDying = false;
            for (Transform* at = root->transform->Parent(); at; at = at->Parent()) {
                if (at->GetGameObject().destroyRequested) underDying = true;
            }
            if (!underDying) CollectSubtree(*root, dying);
        }
        // The whole set is marked before the hooks of these objects run, so a Destroy call on one
        // of them from such a hook returns at once instead of queueing it again.
        for (GameObject* object : dying) object->destroyRequested = true;
        for (GameObject* object : dying) {
            if (object->activeInHierarchy) {
                object->activeInHierarchy = false;
                object->DeactivateComponents();
            }
            for (const std::unique_ptr<Component>& component : object->components) component->StopAllRoutines();
        }
        for (GameObject* object : dying) {
            for (std::size_t i = 0; i < object->components.size(); ++i) {
                Component* component = object->components[i].get();
                if (component->awoken && !component->destroyRequested) component->OnDestroy();
            }
        }
        // Nothing may point at them any more: out of every list, then gone.
        for (Component* component : components) {
            if (!component->gameObject->destroyRequested) component->destroyRequested = true;
        }
        for (GameObject* object : dying) {
            for (const std::unique_ptr<Component>& component : object->components) component->destroyRequested = true;
        }
        // Must precede the erasures below: the lists hold raw pointers, and the test reads
        // destroyRequested from the component itself.
        CompactLists();
        for (Component* component : components) {
            GameObject& owner = *component->gameObject;
            if (std::find(dying.begin(), dying.end(), &owner) != dying.end()) continue;
            for (std::size_t i = 0; i < owner.components.size(); ++i) {
                if (owner.components[i].get() == component) {
                    // Erasing the unique_ptr frees the component. cloners loses the same index so
                    // that CopyTree keeps pairing each component with its own cloner.
                    owner.components.erase(owner.components.begin() + static_cast<std::ptrdiff_t>(i));
                    owner.cloners.erase(owner.cloners.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            owner.hooks = 0;
            for (const std::unique_ptr<Component>& rest : owner.components) owner.hooks |= rest->hooks;
        }
        for (GameObject* root : roots) {
            Transform* parent = root->transform->Parent();
            if (parent && !parent->GetGameObject().destroyRequested) std::erase(parent->children, root->transform);
        }
        if (!dying.empty()) {
            // Only this pass's objects: one destroyed from an OnDestroy above is already marked but
            // waits in the queue for the next pass (its hooks have not run yet).
            std::sort(dying.begin(), dying.end(), std::less<>());
            // Binary search in the sorted list avoids scanning all the dying for each object;
            // std::less orders unrelated pointers, for which plain < gives no guarantee.
            std::erase_if(objects, [&dying](const std::unique_ptr<GameObject>& object) {
                return std::binary_search(dying.begin(), dying.end(), object.get(), std::less<>());
            });
        }
    }
    components.clear();
    roots.clear();
    dying.clear();
    removedComponents = std::move(components);
    removedRoots = std::move(roots);
    removedObjects = std::move(dying);
}

// erase_if keeps the order of what remains, so hooks go on running in registration order.
void World::CompactLists() {
    auto dead = [](const Component* component) { return component->destroyRequested; };
    std::erase_if(updateList, dead);
    std::erase_if(fixedUpdateList, dead);
    std::erase_if(lateUpdateList, dead);
    std::erase_if(startQueue, dead);
}

// During a frame the load waits until Frame has finished its passes, because components are still
// running; a later request in the same frame replaces an earlier one. The index is checked here,
// which lets DoLoadScene use it without a test.
void World::LoadScene(int buildIndex) {
    if (!scenes.HasScene(buildIndex)) {
        log.Error("no scene with build index " + std::to_string(buildIndex) + " (" +
                  std::to_string(scenes.SceneCount()) + " scenes)");
        return;
    }
    if (inFrame) {
        scenes.pendingIndex = buildIndex;
    } else {
        DoLoadScene(buildIndex);
    }
}

void World::DoLoadScene(int buildIndex) {
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (!object->transform->Parent() && !object->dontDestroyOnLoad && !object->destroyRequested) {
            object->destroyRequested = true;
            destroyQueue.push_back(object.get());
        }
    }
    // Old objects go before the systems hear of the unload, and activeIndex changes before the
    // builder runs, so the builder already sees the new scene as active.
    RemoveDestroyed();
    delayedDestroys.clear();
    ForEachSystem([](WorldSystem& system) { system.OnSceneUnloaded(); });
    scenes.activeIndex = buildIndex;
    scenes.scenes[static_cast<std::size_t>(buildIndex)].builder(*this);
}

void World::SendApplicationFocus(bool focused) {
    // Works on a copy, since a handler may create objects and so reallocate the vector. The tests
    // are made at each object's turn, so one deactivated by an earlier handler is skipped.
    std::vector<GameObject*> snapshot = AllObjects();
    for (GameObject* object : snapshot) {
        if (!object->activeInHierarchy || object->destroyRequested) continue;
        object->ForEachWithHook(Hook::OnApplicationFocus, [focused](Component& component) {
            if (component.IsActiveAndEnabled()) component.OnApplicationFocus(focused);
        });
    }
}

}  // namespace starlane
