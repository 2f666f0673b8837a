/*
 * Stores scene builders in a vector by build index; gaps hold empty entries, which HasScene
 * reports as absent.
 */
#include "engine/scene/SceneManager.h"

namespace starlane {

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Registering index 3 first makes four entries, with 0 to 2 empty.
    if (static_cast<int>(scenes.size()) <= buildIndex) scenes.resize(static_cast<std::size_t>(buildIndex) + 1);
    scenes[static_cast<std::size_t>(buildIndex)] = {std::move(name), std::move(builder)};
}

const std::string& SceneManager::SceneName(int buildIndex) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return HasScene(buildIndex) ? scenes[static_cast<std::size_t>(buildIndex)].name : none;
}

bool SceneManager::HasScene(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < SceneCount() && scenes[static_cast<std::size_t>(buildIndex)].builder;
}

}  // namespace starlane
