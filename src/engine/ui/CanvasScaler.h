// Scales a canvas with the screen: the UI is designed for a reference resolution, and a screen of
// another size scales it by its width, its height, or a blend of the two.
//
// matchWidthOrHeight 0 matches the width (the design always fills the screen's width), 1 the
// height; values between blend the two scales geometrically, so 0.5 on a screen twice as wide and
// equally high scales by sqrt(2). Expand instead keeps the whole reference area on screen (the
// smaller of the width and height scales), so a portrait design stays whole on a landscape window.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane::ui {

/// How the scale follows the screen: a blend of width and height, or the whole reference area.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler final : public Component {
public:
    CanvasScaler() = default;

    /// The screen size the UI was designed for, pixels (both > 0).
    Vec2 GetReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 pixels) { referenceResolution = pixels; }
    /// 0: match the width, 1: match the height, clamped to [0, 1].
    float GetMatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight = Math::Clamp01(match); }
    /// MatchWidthOrHeight unless set.
    ScreenMatchMode GetScreenMatchMode() const { return matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode = mode; }
    /// Pixels per unit on a screen of this size.
    float ScaleFactor(Vec2 screenPixels) const;

private:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace starlane::ui
