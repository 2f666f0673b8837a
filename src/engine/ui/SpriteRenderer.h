// A flat picture in the 3D world (a map marker, a flying icon in world space): a sprite name and
// a tint for the 3D renderer to draw as a quad at the object's transform. The UI does not draw
// or hit it; it only holds what the renderer needs.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace starlane::ui {

class SpriteRenderer final : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

    const std::string& GetSprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }
    /// The tint multiplied onto the sprite.
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// Size of the quad in world units before the transform's scale.
    Vec2 GetSize() const { return size; }
    void SetSize(Vec2 value) { size = value; }
    /// Drawing order among sprites at the same depth (higher on top).
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

private:
    std::string sprite;
    Color color;
    Vec2 size{1.0f};
    int sortingOrder = 0;
};

}  // namespace starlane::ui
