// One running game: its objects, clocks, random generator, log, preferences, scenes, static
// events, single instances and systems (physics, academy, input, rendering).
//
// A world is used from one thread; several worlds may run on separate threads at once, and
// nothing is shared between them.
//
// The frame (Frame()):
//  1. the fixed steps the elapsed game time calls for (0.02 s each): pending Start hooks,
//     FixedUpdate hooks, the systems' FixedStep (the agents decide, then physics steps and sends
//     trigger and collision hooks), then routines waiting for the fixed step;
//  2. the systems' BeforeUpdate (input);
//  3. pending Start hooks, Update hooks, then routines waiting for the next frame, for seconds or a
//     condition;
//  4. pending Start hooks, LateUpdate hooks;
//  5. the systems' Draw;
//  6. routines waiting for the end of the frame;
//  7. objects destroyed during the frame (and those whose delay ran out) are removed, then a
//     requested scene load happens.
// Each hook pass calls the components that were registered when the pass began; a component made
// during a pass gets its first calls in the next pass. Start runs once, before the first Update or
// FixedUpdate of the component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorldSystem.h"
#include "engine/storage/PreferenceStore.h"

namespace starlane {

struct WorldSettings {
    /// The persistent data folder (created when missing); empty keeps preferences in memory and
    /// writes no log file.
    std::filesystem::path dataFolder;
    /// Seed of the world's random generator.
    std::uint64_t seed = 0;
    /// Whether log lines go to standard error as well.
    bool logToStderr = true;
    /// Lowest level echoed to standard error.
    LogLevel stderrLevel = LogLevel::Info;
    /// Name of the log file inside the data folder.
    std::string logFileName = "starlane.log";
};

class World {
public:
    explicit World(WorldSettings settings = {});
    /// Removes every object (OnDisable, OnDestroy) and flushes the preference store.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    /// A new active object at the origin, at the root or under `parent` (local values zero).
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// A new template: an object tree that is never active and is only copied by Instantiate.
    /// It lives until destroyed or until a scene load removes it like any other object.
    GameObject& CreateTemplate(std::string name);
    /// A deep copy of `original` and its subtree, components and their values included; Refs
    /// inside the tree point into the copy. Placed at the root, or under `parent` keeping the
    /// original's local values; then at position and rotation when given (world space).
    /// The copy is active when the original's own flag is.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Removes the object and its children at the end of this frame, or after delaySeconds of
    /// game time.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Removes one component at the end of this frame (a Transform cannot be removed).
    void Destroy(Component& component);
    /// Keeps a root object (and its children) through scene loads. A child's root is kept.
    void DontDestroyOnLoad(GameObject& object);
    /// Every object of the world that is not removed yet, templates included, in creation order.
    std::vector<GameObject*> AllObjects() const;

    // Finding. "Active" means active in the hierarchy; templates are never found.
    /// The first active object with this name, or null.
    GameObject* Find(const std::string& name) const;
    /// The first active object with this tag, or null.
    GameObject* FindWithTag(const std::string& tag) const;
    /// Every active object with this tag.
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    /// The first component of type T on an active object (or on any object when asked).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Single instances: one object of a type that must be found from anywhere in this world.
    /// The registered instance of T, or null.
    template <class T>
    T* Instance() const;
    /// Registers `self` as the instance of T; when another one is registered already, `self`'s
    /// object is destroyed and false is returned (the single-instance pattern, in Awake).
    template <class T>
    bool ClaimInstance(T& self);
    /// Forgets the instance of T if it is `self` (in OnDestroy).
    template <class T>
    void ReleaseInstance(const T& self);

    /// The static event named by the tag type (any empty struct), made on first use.
    template <class Tag>
    StaticEvent& Event();

    /// The system of type T (derived from WorldSystem), made on first use.
    template <class T>
    T& GetSystem();
    /// The system of type T if it was made, else null.
    template <class T>
    T* FindSystem() const;

    // Services.
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }
    Log& GetLog() { return log; }
    PreferenceStore& Prefs() { return *prefs; }
    SceneManager& Scenes() { return scenes; }
    const SceneManager& Scenes() const { return scenes; }
    RoutineScheduler& Routines() { return routines; }
    /// The persistent data folder; empty when the world has none.
    const std::filesystem::path& DataFolder() const { return settings.dataFolder; }
    /// The seed the world was made with.
    std::uint64_t Seed() const { return settings.seed; }

    // Scenes.
    /// Loads the scene with this build index: at the end of the frame when called during a frame,
    /// at once otherwise. Every object not kept through loads is removed first. An unknown index
    /// is logged and ignored.
    void LoadScene(int buildIndex);

    // Running.
    /// Runs one frame of `unscaledSeconds` real time.
    void Frame(double unscaledSeconds = Time::DefaultFrameSeconds);
    /// Runs `count` frames of fixed length.
    void RunFrames(int count, double frameSeconds = Time::DefaultFrameSeconds);
    /// Runs frames until `done` returns true (tested after each frame) or maxFrames ran.
    /// Returns whether `done` became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double frameSeconds = Time::DefaultFrameSeconds);
    /// Whether a frame is running now.
    bool InFrame() const { return inFrame; }
    /// Grows whenever a world placement changes (a Transform or one of its parents moved); a
    /// system compares it with the value it last saw to skip work when nothing moved.
    std::uint64_t TransformChanges() const { return transformChanges; }
    /// A number standing for the tag within this world (the same tag, the same number; "Untagged"
    /// is 0), so that hot code compares tags as numbers (GameObject::TagId).
    std::uint32_t InternTag(const std::string& tag);

    /// Tells every active component that the input focus was gained or lost.
    void SendApplicationFocus(bool focused);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Called by objects and components.
    void Register(Component& component);
    void QueueStart(Component& component);
    void RunStartQueue();
    void RunHookPass(std::vector<Component*>& list, Hook hook);
    void FixedStep();
    void ForEachSystem(const std::function<void(WorldSystem&)>& call);
    void RemoveDestroyed();
    void RemoveNow(GameObject& object);
    void CompactLists();
    void DoLoadScene(int buildIndex);
    GameObject& CopyTree(const GameObject& original, Transform* parent, class RemapContext& remap,
                         std::vector<GameObject*>& made);

    WorldSettings settings;
    Log log;
    Time time;
    Random random;
    std::unique_ptr<PreferenceStore> prefs;
    RoutineScheduler routines;
    SceneManager scenes;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updateList;
    std::vector<Component*> fixedUpdateList;
    std::vector<Component*> lateUpdateList;
    std::vector<Component*> startQueue;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<DelayedDestroy> dueDestroys;  // this frame's due removals (a kept buffer)
    // RemoveDestroyed's lists, kept empty between passes so removals reuse their buffers.
    std::vector<Component*> removedComponents;
    std::vector<GameObject*> removedRoots;
    std::vector<GameObject*> removedObjects;
    bool inFrame = false;
    std::uint64_t transformChanges = 0;
    std::unordered_map<std::string, std::uint32_t> tagIds{{"Untagged", 0}};

    std::unordered_map<std::type_index, Ref<Object>> instances;
    std::unordered_map<std::type_index, std::unique_ptr<StaticEvent>> events;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType;
    std::vector<std::unique_ptr<WorldSystem>> systems;  // sorted by Order(), stable
    // ForEachSystem's snapshots, one per nesting depth, kept so a pass allocates nothing.
    std::deque<std::vector<WorldSystem*>> systemSnapshots;
    std::size_t systemPassDepth = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (object->isTemplate || object->destroyRequested) continue;
        if (!includeInactive && !object->activeInHierarchy) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const std::unique_ptr<GameObject>& object : objects) {
        if (object->isTemplate || object->destroyRequested) continue;
        if (!includeInactive && !object->activeInHierarchy) continue;
        for (T* component : object->GetComponents<T>()) found.push_back(component);
    }
    return found;
}

template <class T>
T* World::Instance() const {
    auto found = instances.find(std::type_index(typeid(T)));
    if (found == instances.end()) return nullptr;
    return static_cast<T*>(found->second.Get());
}

template <class T>
bool World::ClaimInstance(T& self) {
    T* existing = Instance<T>();
    if (existing && existing != &self) {
        Destroy(self.GetGameObject());
        return false;
    }
    instances[std::type_index(typeid(T))] = Ref<Object>(&self);
    return true;
}

template <class T>
void World::ReleaseInstance(const T& self) {
    auto found = instances.find(std::type_index(typeid(T)));
    if (found != instances.end() && found->second.Get() == &self) instances.erase(found);
}

template <class Tag>
StaticEvent& World::Event() {
    std::unique_ptr<StaticEvent>& event = events[std::type_index(typeid(Tag))];
    if (!event) event = std::make_unique<StaticEvent>();
    return *event;
}

template <class T>
T& World::GetSystem() {
    static_assert(std::is_base_of_v<WorldSystem, T>, "systems derive from WorldSystem");
    if (T* existing = FindSystem<T>()) return *existing;
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    systemsByType[std::type_index(typeid(T))] = made.get();
    // Stable insert by order.
    auto at = systems.begin();
    while (at != systems.end() && (*at)->Order() <= system.Order()) ++at;
    systems.insert(at, std::move(made));
    return system;
}

template <class T>
T* World::FindSystem() const {
    auto found = systemsByType.find(std::type_index(typeid(T)));
    return found == systemsByType.end() ? nullptr : static_cast<T*>(found->second);
}

}  // namespace starlane
