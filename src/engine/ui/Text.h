// A UI text label: a UTF-8 string with a font size, an alignment in its rectangle and a colour.
//
// The font size is in canvas units, like every other UI length; the draw command carries it in
// pixels. How the text wraps and which font draws it is the renderer's business.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace starlane::ui {

class Text final : public Graphic {
public:
    Text() = default;
    explicit Text(std::string value) : text(std::move(value)) {}

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// Font size in canvas units (> 0).
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size > 0.0f ? size : 1.0f; }
    TextAnchor GetAlignment() const { return alignment; }
    void SetAlignment(TextAnchor anchor) { alignment = anchor; }

    void AppendDraw(const LayoutNode& node, std::vector<DrawCommand>& out) const override;

private:
    std::string text;
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace starlane::ui
