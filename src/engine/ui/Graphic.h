// The base of everything the UI draws (Image, Text): a colour and whether it catches the pointer.
//
// The colour drawn is the base colour (the colour of the picture itself, as a sprite's pixels
// would carry it) times the element's colour (its tint) times a state tint that a Selectable
// (button, toggle, input field) sets for its pressed and disabled looks. So game code that sets
// the colour never fights the button's look, and a fade that sets the colour to white with some
// alpha keeps the picture's own colour.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawCommand.h"
#include "engine/ui/RectTransform.h"

namespace starlane::ui {

class Graphic : public Component {
public:
    /// The element's colour (the tint of an image's sprite).
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// The colour of the picture itself, under the tint (white when not set).
    Color GetBaseColor() const { return baseColor; }
    void SetBaseColor(Color value) { baseColor = value; }
    /// The colour drawn: base colour x colour x state tint.
    Color DrawnColor() const { return baseColor * color * stateTint; }
    /// Whether the pointer router can hit this element (an element that is hit blocks the ones
    /// below it, whether or not anything handles the press).
    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// The tint of the owning button's state (white when none).
    Color GetStateTint() const { return stateTint; }
    void SetStateTint(Color tint) { stateTint = tint; }

    /// Appends this element's drawing for a layout (called by the UI system).
    virtual void AppendDraw(const LayoutNode& node, std::vector<DrawCommand>& out) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color;
    Color baseColor;
    Color stateTint;
    bool raycastTarget = true;
};

}  // namespace starlane::ui
