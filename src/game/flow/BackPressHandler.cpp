/*
 * Turns a press of Escape into one action chosen from what is on screen. Update polls the key
 * while the handler is activated, and GoBack tries its rules from the start screen and pop-ups
 * down to the current page, stopping at the first that applies. Pages are read and changed through
 * the GameManager found in Start.
 */
#include "game/flow/BackPressHandler.h"

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"

namespace starlane {

namespace {
bool Visible(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Runs the button's own click listeners, so the back key has the same effect as tapping it.
void Press(const Ref<GameObject>& object) {
    if (!object) return;
    if (ui::Button* button = object->GetComponent<ui::Button>()) button->OnClick().Invoke();
}
}  // namespace

void BackPressHandler::Update() {
    if (activated && GetWorld().GetSystem<Input>().GetKeyDown(KeyCode::Escape)) GoBack();
}

void BackPressHandler::OnEnable() { activated = true; }

void BackPressHandler::Start() { game = GameManager::Instance(GetWorld()); }

void BackPressHandler::GoBack() {
    if (Visible(firstLaunch)) {
        QuitGame();
        return;
    }
    // There is no bounds check here: callers must compare the index with the list's size first, as
    // the tests for objects 3 to 5 do.
    const auto element = [this](std::size_t k) -> const Ref<GameObject>& { return datenschutzObjects[k]; };
    for (std::size_t k = 1; k < datenschutzObjects.size(); ++k) {
        if (!Visible(element(k))) continue;
        if (k == 1) {
            if (element(0)) element(0)->SetActive(false);
            return;
        }
        if (k == 2) {
            const bool declined = datenschutzObjects.size() > 4 && Visible(element(4));
            if (declined && datenschutzObjects.size() > 5) {
                Press(element(5));
            } else if (datenschutzObjects.size() > 3) {
                Press(element(3));
            }
            // The press is used up even when no button was found, so the rules below do not act as
            // well.
            return;
        }
    }
    if (Visible(exitPopUp)) {
        exitPopUp->SetActive(false);
        return;
    }
    if (!game) return;
    using Page = GameManager::PageState;
    switch (game->currentState) {
        case Page::Play:
        case Page::StartMenu:
            if (exitPopUp) exitPopUp->SetActive(true);
            break;
        case Page::Shop:
        case Page::Configuration:
        case Page::AboutPage:
        case Page::MapPage:
            game->RotateHome();
            break;
        case Page::None:
        case Page::LevelWin:
        case Page::Menu:
        case Page::GameOver:
        case Page::ExitGame:
            break;
    }
}

void BackPressHandler::QuitGame() { GetWorld().GetSystem<Application>().Quit(); }

}  // namespace starlane
