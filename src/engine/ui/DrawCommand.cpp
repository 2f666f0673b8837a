/*
 * Cuts a filled image's rectangle to its shown part; a radial fill keeps the whole.
 */
#include "engine/ui/DrawCommand.h"

namespace starlane::ui {

Rect DrawCommand::VisibleRect() const {
    if (kind != DrawKind::Image || !filled) return rect;
    Rect visible = rect;
    if (fillMethod == FillMethod::Horizontal) {
        visible.width = rect.width * fillAmount;
        // Keeps the right edge fixed: x 100, width 200, amount 0.25 gives x 250, width 50.
        if (fillOrigin == 1) visible.x = rect.XMax() - visible.width;
    } else if (fillMethod == FillMethod::Vertical) {
        visible.height = rect.height * fillAmount;
        if (fillOrigin == 1) visible.y = rect.YMax() - visible.height;
    }
    return visible;
}

}  // namespace starlane::ui
