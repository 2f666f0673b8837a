// A switch: a click flips isOn and calls the value-changed listeners with the new value.
//
// The check graphic (when set) is enabled while the toggle is on. SetIsOn from code notifies the
// listeners only when the value changes; SetIsOnWithoutNotify never does (for filling a dialog
// from saved settings without acting on it).
#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace starlane::ui {

class Toggle final : public Selectable {
public:
    Toggle() = default;

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& data) override;

    bool IsOn() const { return isOn; }
    /// Sets the value; listeners hear of it when it changed.
    void SetIsOn(bool value);
    /// Sets the value and the check graphic without telling the listeners.
    void SetIsOnWithoutNotify(bool value);
    /// The value-changed listeners (argument: the new value).
    UiEvent<bool>& OnValueChanged() { return onValueChanged; }
    /// The graphic shown while on (the check mark); may be null.
    Graphic* GetCheckGraphic() const { return checkGraphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

private:
    void RefreshCheck();

    bool isOn = true;
    Ref<Graphic> checkGraphic;
    UiEvent<bool> onValueChanged;
};

}  // namespace starlane::ui
