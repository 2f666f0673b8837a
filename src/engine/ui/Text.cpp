/*
 * Turns a label into one text draw command; an empty text adds none.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace starlane::ui {

void Text::AppendDraw(const LayoutNode& node, std::vector<DrawCommand>& out) const {
    if (text.empty()) return;
    DrawCommand& command = out.emplace_back();
    command.kind = DrawKind::Text;
    command.rect = node.PixelRect();
    command.color = DrawnColor();
    command.text = text;
    // A mirrored node has a negative scale: 32 at scale.y = -2 still gives 64.
    command.fontSize = fontSize * std::abs(node.scale.y);
    command.alignment = alignment;
}

}  // namespace starlane::ui
