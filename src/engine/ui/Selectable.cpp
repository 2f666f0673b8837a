/*
 * Turns the interactable and pressed flags into a tint on the target graphic. Presses and
 * SetInteractable change a flag and then call RefreshLook, which picks one colour: disabled before
 * pressed before normal. OnDisable instead hands the graphic back with a white tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"

namespace starlane::ui {

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
    pressed = false;
    if (Graphic* graphic = GetTargetGraphic()) graphic->SetStateTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    (void)data;
    if (!interactable) return;
    pressed = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    (void)data;
    pressed = false;
    RefreshLook();
}

void Selectable::OnSubmit() { OnPointerClick(PointerEventData{}); }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!interactable) pressed = false;
    RefreshLook();
}

Graphic* Selectable::GetTargetGraphic() const {
    if (Graphic* graphic = targetGraphic.Get()) return graphic;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic is reset before the reference changes; afterwards nothing here would clear a
    // pressed or disabled tint left on it.
    if (Graphic* previous = GetTargetGraphic()) previous->SetStateTint(Color::White());
    targetGraphic = graphic;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* graphic = GetTargetGraphic();
    if (!graphic) return;
    graphic->SetStateTint(!interactable ? disabledColor : pressed ? pressedColor : normalColor);
}

}  // namespace starlane::ui
