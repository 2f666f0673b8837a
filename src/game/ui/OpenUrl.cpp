/*
 * At start, links a press of the button on its own object, if there is one, to opening
 * datenschutzUrl.
 */
#include "game/ui/OpenUrl.h"

#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

void OpenUrl::Start() {
    if (ui::Button* button = GetComponent<ui::Button>())
        button->OnClick().AddListener(*this, [this] { PrivacyPolicy(); });
}

void OpenUrl::PrivacyPolicy() { GetWorld().GetSystem<LinkOpener>().Open(datenschutzUrl); }

}  // namespace starlane
