/*
 * Both handlers write one animator boolean, and without an animator a press changes nothing.
 */
#include "game/ui/configButtonAnim.h"

namespace starlane {

void configButtonAnim::OpenCloseConfig() {
    if (anim) anim->SetBool(ActiveParameter, !anim->GetBool(ActiveParameter));
}

void configButtonAnim::CloseMenu() {
    if (anim) anim->SetBool(ActiveParameter, false);
}

}  // namespace starlane
