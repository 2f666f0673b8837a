/*
 * Runs the listeners on a click while the button is interactable and active.
 */
#include "engine/ui/Button.h"

namespace starlane::ui {

void Button::OnPointerClick(const PointerEventData& data) {
    (void)data;
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace starlane::ui
