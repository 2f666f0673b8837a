// The shared part of the controls (Button, Toggle, InputField): the interactable flag and the
// colour look of the pressed and disabled states, shown through a target graphic.
//
// The target graphic is the one set with SetTargetGraphic, or else the Graphic on the control's
// own object. Its state tint becomes normalColor, pressedColor while a finger holds the control,
// or disabledColor while it is not interactable. A control that is not interactable takes no
// presses, clicks or keys; it still blocks the pointer like any raycast target.
//
// Keys and game controllers reach the controls too (UiSystem's current selection): the arrow
// keys, the d-pad and the left stick move the selection between the navigable controls shown,
// and Enter, Space or the controller's A submit the selected one (OnSubmit).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace starlane::ui {

class Selectable : public Component, public PointerHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    /// Whether the control reacts to the pointer and keys.
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    /// Whether a finger holds the control now.
    bool IsPressed() const { return pressed; }
    /// The graphic that shows the state (null: the Graphic on this object, if any).
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    /// What a confirm key does to the selected control: a click (Button, Toggle) by default.
    virtual void OnSubmit();

    /// Whether the arrow keys, the d-pad and the stick can select it (off: a control the game
    /// presses with keys of its own, such as the race's gadget button).
    bool navigable = true;
    /// Selected first when keys start moving on a page where nothing is selected (else the
    /// top-left control is).
    bool selectFirst = false;

    // State colours (tints multiplied onto the target graphic's own colour).
    Color normalColor = Color::White();
    Color pressedColor = Color{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor = Color{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    /// Sets the target graphic's tint from the current state.
    void RefreshLook();

private:
    bool interactable = true;
    bool pressed = false;
    Ref<Graphic> targetGraphic;
};

}  // namespace starlane::ui
