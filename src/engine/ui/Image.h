// A UI picture: a named sprite (or a plain rectangle) tinted by its colour, whole or filled.
//
// A Filled image shows only fillAmount of itself, cut horizontally, vertically or as a pie
// (progress bars, the loading bar, radial timers). The fill amount is kept in [0, 1]; setting a
// value outside stores the nearest end, and NaN counts as 0. A Simple image ignores it.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace starlane::ui {

enum class ImageType { Simple, Filled };

class Image final : public Graphic {
public:
    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    /// The sprite's name; empty draws a plain rectangle of the colour.
    const std::string& GetSprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }
    ImageType GetType() const { return type; }
    void SetType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod method) { fillMethod = method; }
    /// Side the fill starts from (see FillMethod).
    int GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin; }
    /// Direction of a radial fill.
    bool GetFillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool clockwise) { fillClockwise = clockwise; }
    /// Shown part in [0, 1].
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    /// Makes this a filled image with the method and origin given.
    void MakeFilled(FillMethod method, int origin = 0);

    void AppendDraw(const LayoutNode& node, std::vector<DrawCommand>& out) const override;

private:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
};

}  // namespace starlane::ui
