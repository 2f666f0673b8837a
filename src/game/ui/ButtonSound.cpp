/*
 * Plays a sound on each press of the object's button, testing the reference again in case it
 * emptied after Start.
 */
#include "game/ui/ButtonSound.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace starlane {

void ButtonSound::Start() {
    ui::Button* button = GetComponent<ui::Button>();
    if (button && sound) button->OnClick().AddListener(*this, [this] { PlaySoud(); });
}

void ButtonSound::PlaySoud() {
    if (sound) sound->Play();
}

}  // namespace starlane
