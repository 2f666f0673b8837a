// A push button: a click (down and up on it without a drag) calls its listeners.
//
// Listeners run in the order added; RemoveListener and RemoveAllListeners take them away (the
// game swaps a button's only listener often). OnClick().Invoke() presses the button from code,
// interactable or not, the way a back key "presses" a pop-up's button.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace starlane::ui {

class Button final : public Selectable {
public:
    Button() = default;

    /// The click listeners.
    UiEvent<>& OnClick() { return onClick; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    UiEvent<> onClick;
};

}  // namespace starlane::ui
