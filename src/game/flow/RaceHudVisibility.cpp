/*
 * Compares, late in each frame, the race page's own active flag with what the game state and the
 * covers ask for.
 */
#include "game/flow/RaceHudVisibility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/flow/GameManager.h"

namespace starlane {

bool RaceHudVisibility::RacePageWanted() {
    const GameManager* game = GameManager::Instance(GetWorld());
    if (!game || game->currentState != GameManager::PageState::Play) return false;
    // An empty reference in the list counts as not covering.
    return std::none_of(covers.begin(), covers.end(),
                        [](const Ref<GameObject>& cover) { return cover && cover->ActiveInHierarchy(); });
}

void RaceHudVisibility::LateUpdate() {
    GameObject* page = racePage.Get();
    if (!page) return;
    const bool wanted = RacePageWanted();
    // Switches only on a change.
    if (page->ActiveSelf() != wanted) page->SetActive(wanted);
}

}  // namespace starlane
