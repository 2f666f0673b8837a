// Scenes by build index: registered builders, the active scene, loading at the end of the frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace starlane {

class World;

/// Creates a scene's objects in a world.
using SceneBuilder = std::function<void(World&)>;

class SceneManager {
public:
    /// Registers the builder of the scene with this build index (0, 1, 2, ... in any order).
    void Register(int buildIndex, std::string name, SceneBuilder builder);
    /// Number of registered scenes (one past the highest build index).
    int SceneCount() const { return static_cast<int>(scenes.size()); }
    /// Build index of the active scene; -1 before the first load.
    int ActiveSceneIndex() const { return activeIndex; }
    /// Name of the scene with this index, empty when there is none.
    const std::string& SceneName(int buildIndex) const;
    /// Whether a builder is registered for this index.
    bool HasScene(int buildIndex) const;
    /// Index of the load asked for this frame, -1 when none.
    int PendingLoad() const { return pendingIndex; }

private:
    friend class World;
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> scenes;
    int activeIndex = -1;
    int pendingIndex = -1;
};

}  // namespace starlane
