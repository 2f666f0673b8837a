/*
 * Keeps the on flag and the check graphic in step: a click goes through SetIsOn, which ignores an
 * unchanged value, stores and shows a new one, and only then calls the listeners.
 */
#include "engine/ui/Toggle.h"

namespace starlane::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    RefreshCheck();
}

void Toggle::OnPointerClick(const PointerEventData& data) {
    (void)data;
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    RefreshCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    checkGraphic = graphic;
    RefreshCheck();
}

void Toggle::RefreshCheck() {
    if (Graphic* check = checkGraphic.Get()) check->SetEnabled(isOn);
}

}  // namespace starlane::ui
