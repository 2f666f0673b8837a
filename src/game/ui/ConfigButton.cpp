/*
 * Opens and closes a fan of buttons by setting opposite grow and shrink flags on each one's
 * Configbtn; empty references are skipped.
 */
#include "game/ui/ConfigButton.h"

#include "engine/scene/GameObject.h"
#include "game/ui/Configbtn.h"

namespace starlane {

void ConfigButton::Awake() { CloseConfig(); }

void ConfigButton::ToggleConfig() {
    if (open) {
        CloseConfig();
    } else {
        OpenConfig();
    }
}

void ConfigButton::OpenConfig() {
    open = true;
    for (const Ref<GameObject>& button : buttons) {
        if (!button) continue;
        button->SetActive(true);
        if (Configbtn* fan = button->GetComponent<Configbtn>()) {
            fan->grow = true;
            fan->shrink = false;
        }
    }
}

void ConfigButton::CloseConfig() {
    open = false;
    for (const Ref<GameObject>& button : buttons) {
        if (!button) continue;
        if (Configbtn* fan = button->GetComponent<Configbtn>()) {
            // The button is left active here, since it has to stay so while it shrinks and hides
            // itself only at the end.
            fan->shrink = true;
            fan->grow = false;
        }
    }
}

}  // namespace starlane
