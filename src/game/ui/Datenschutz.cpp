/*
 * Ties the button on its own object to the link opener; datenschutzUrl is read at the press, so a
 * later change still counts.
 */
#include "game/ui/Datenschutz.h"

#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

void Datenschutz::Start() {
    if (ui::Button* button = GetComponent<ui::Button>())
        button->OnClick().AddListener(*this, [this] { PrivacyPolicy(); });
}

void Datenschutz::PrivacyPolicy() { GetWorld().GetSystem<LinkOpener>().Open(datenschutzUrl); }

}  // namespace starlane
