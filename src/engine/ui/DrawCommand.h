// One 2D drawing step of the UI, as the UI system lists them each frame for a renderer.
//
// The list is back to front: draw in order, each over the ones before. Rectangles are in screen
// pixels with the origin at the bottom-left corner and y running up; a renderer with a top-left
// origin draws at y' = screenHeight - rect.YMax(). Colours are final (element colour times the
// pressed or disabled tint of its button); alpha is not premultiplied.
#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace starlane::ui {

enum class DrawKind { Image, Text };

/// How a filled image shows a part of itself.
enum class FillMethod {
    Horizontal,  // from the left edge (origin 0) or the right edge (origin 1)
    Vertical,    // from the bottom edge (origin 0) or the top edge (origin 1)
    Radial360,   // a pie from the bottom (0), right (1), top (2) or left (3), about the centre
};

/// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct DrawCommand {
    DrawKind kind = DrawKind::Image;
    /// The element's rectangle, pixels.
    Rect rect;
    Color color;
    /// Whether to cut the drawing to `clip` (an element inside a scroll view's viewport).
    bool clipped = false;
    Rect clip;

    // Images.
    /// Name of the sprite to stretch over the rectangle; empty: a plain rectangle of `color`.
    std::string sprite;
    /// Whether only a part is shown, as fillMethod, fillOrigin, fillClockwise and fillAmount say.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Shown part in [0, 1].
    float fillAmount = 1.0f;

    // Texts.
    std::string text;
    /// Font size, pixels.
    float fontSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;

    /// The part of `rect` a horizontal or vertical fill shows (the whole rect for other kinds).
    Rect VisibleRect() const;
};

}  // namespace starlane::ui
