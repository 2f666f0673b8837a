/*
 * Holds an image's fill settings and turns them, with its sprite and colour, into one draw
 * command.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace starlane::ui {

// NaN is tested first because comparisons with it are false, so a clamp could let it through.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Math::Clamp01(amount); }

void Image::MakeFilled(FillMethod method, int origin) {
    type = ImageType::Filled;
    fillMethod = method;
    fillOrigin = origin;
}

void Image::AppendDraw(const LayoutNode& node, std::vector<DrawCommand>& out) const {
    DrawCommand& command = out.emplace_back();
    command.kind = DrawKind::Image;
    command.rect = node.PixelRect();
    command.color = DrawnColor();
    command.sprite = sprite;
    command.filled = type == ImageType::Filled;
    command.fillMethod = fillMethod;
    command.fillOrigin = fillOrigin;
    command.fillClockwise = fillClockwise;
    // The stored amount is untouched, so it applies again after a switch back to Filled.
    command.fillAmount = command.filled ? fillAmount : 1.0f;
}

}  // namespace starlane::ui
