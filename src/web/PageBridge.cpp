/*
 * Answers are built afresh from the world as a JSON object and returned as compact text. Find
 * resolves the name first and, when that fails, answers with the problem alone, so a caller must
 * look for "problem" before it reads a place.
 */
#include "web/PageBridge.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/sim/UiElements.h"

namespace starlane {

std::string PageBridge::State(World& world, int frames) {
    GameManager* game = GameManager::Instance(world);
    nlohmann::json state;
    state["page"] = GameManager::PageStateName(game ? game->currentState : GameManager::PageState::None);
    state["scene"] = world.Scenes().ActiveSceneIndex();
    state["frames"] = frames;
    state["seconds"] = world.GetTime().Seconds();
    return state.dump();
}

std::string PageBridge::Find(World& world, const std::string& name, float pixelsPerPoint) {
    nlohmann::json found;
    std::string problem;
    const std::optional<UiElement> element = UiElements::FindShown(world, name, true, problem);
    if (!element) {
        found["problem"] = problem;
        return found.dump();
    }
    const ui::Rect rect = element->object->GetComponent<ui::RectTransform>()->ScreenRect();
    // A ratio of zero or less leaves the numbers in screen pixels instead of dividing by it.
    const float scale = pixelsPerPoint > 0.0f ? 1.0f / pixelsPerPoint : 1.0f;
    // The UI's pixels count up from the bottom edge; the page's from the top.
    const float screenHeight = world.GetSystem<Screen>().Size().y;
    found["x"] = rect.x * scale;
    // The top edge lies at y + height: on a 1920-pixel screen, y 100, height 200 and scale 0.5
    // give 810.
    found["y"] = (screenHeight - rect.y - rect.height) * scale;
    found["width"] = rect.width * scale;
    found["height"] = rect.height * scale;
    found["blocker"] = UiElements::TapBlocker(world, *element->object).value_or("");
    return found.dump();
}

}  // namespace starlane
