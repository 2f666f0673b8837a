// The whole-screen tap that presses the gadget button: a touch anywhere that ends within `delta`
// seconds of its start (1.5 s, or 0.1 s once it has moved) is a tap. Every tap gives the
// Selection haptic; it presses the button (every press listener runs) only while the button is
// interactable. On a keyboard the space bar taps.
//
// Only the first touch is read; the times are on the fixed-step clock.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

namespace ui {
class Button;
}

class GadgetDetectTouch : public Component {
public:
    /// Longest tap of a touch that has not moved, and of one that has (seconds).
    static constexpr float StillTapSeconds = 1.5f;
    static constexpr float MovedTapSeconds = 0.1f;

    /// Fixed-step clock when the current touch began (seconds).
    float timeTouched = 0.0f;
    /// The longest time the current touch may last and still tap (seconds).
    float delta = 0.0f;
    /// The gadget button.
    Ref<ui::Button> gadgetButton;

    void Update() override;

private:
    void Tap();
};

}  // namespace starlane
