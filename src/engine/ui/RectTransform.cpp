/*
 * Computes where a UI element sits by walking up to its root canvas, then applying ChildNode once
 * per level on the way back down. Nothing is cached: each size or rectangle query repeats the
 * walk, so a caller that needs several values should keep one LayoutNode. The setters only store
 * values, which the next query reads.
 */
#include "engine/ui/RectTransform.h"

#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace starlane::ui {

RectTransform& RectTransform::Create(World& world, std::string name, RectTransform* parent) {
    GameObject& object = world.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(World& world, std::string name, RectTransform& parent, Vec2 anchor, Vec2 position,
                                     Vec2 size) {
    RectTransform& rect = Create(world, std::move(name), &parent);
    // Equal anchors leave no stretched part, so sizeDelta below is the whole size. The pivot stays
    // at its default, the centre, so position places the element's middle.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

void RectTransform::SetSize(Vec2 size) {
    // The size grows one for one with sizeDelta, whatever the anchors and the parent.
    sizeDelta += size - Size();
}

void RectTransform::FillParent() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
    anchoredPosition = Vec2(0.0f);
}

LayoutNode RectTransform::RootNode(Vec2 screenPixels, float scaleFactor) {
    LayoutNode node;
    node.origin = Vec2(0.0f);
    node.scale = Vec2(scaleFactor);
    // A 1920 x 1080 screen at factor 2 becomes 960 x 540 units. The factor must not be zero.
    node.local = Rect{0.0f, 0.0f, screenPixels.x / scaleFactor, screenPixels.y / scaleFactor};
    return node;
}

LayoutNode RectTransform::ChildNode(const LayoutNode& parent, const GameObject& object) {
    // These defaults apply to an object without a RectTransform and make it fill its parent.
    Vec2 aMin(0.0f), aMax(1.0f), pivotAt(0.5f), anchored(0.0f), delta(0.0f);
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        aMin = rect->anchorMin;
        aMax = rect->anchorMax;
        pivotAt = rect->pivot;
        anchored = rect->anchoredPosition;
        delta = rect->sizeDelta;
    }
    const Transform& transform = object.GetTransform();
    const Vec2 offset(transform.LocalPosition().x, transform.LocalPosition().y);
    const Vec2 scale(transform.LocalScale().x, transform.LocalScale().y);

    const Vec2 parentMin = parent.local.Min();
    const Vec2 parentSize = parent.local.Size();
    const Vec2 anchorLow = parentMin + parentSize * aMin;
    const Vec2 anchorHigh = parentMin + parentSize * aMax;
    const Vec2 size = (anchorHigh - anchorLow) + delta;
    // With a parent from -200 to 200, anchors 0 and 1, delta -20 and a centred pivot, the size is
    // 380 and the pivot lands at 0, so the local rectangle starts at -190.
    const Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivotAt + anchored + offset;

    LayoutNode node;
    // Uses the parent's scale only: the element's own scale must not move its pivot, and takes
    // effect through node.scale on its rectangle and children.
    node.origin = parent.origin + parent.scale * pivotPosition;
    node.scale = parent.scale * scale;
    node.local = Rect{-pivotAt.x * size.x, -pivotAt.y * size.y, size.x, size.y};
    return node;
}

namespace {

// The layout of `object`, built from its root canvas (or the top of the hierarchy) down. Recursive
// rather than a collected chain, so that the per-frame layout queries allocate nothing.
LayoutNode NodeOf(const GameObject& object, Vec2 screen) {
    // The walk stops here, so a root canvas covers the screen whatever its own anchors or
    // Transform say. A nested canvas is laid out like other elements.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return RectTransform::RootNode(screen, canvas->ScaleFactor());
    }
    const Transform* parent = object.GetTransform().Parent();
    const LayoutNode above = parent ? NodeOf(parent->GetGameObject(), screen) : RectTransform::RootNode(screen, 1.0f);
    return RectTransform::ChildNode(above, object);
}

}  // namespace

LayoutNode RectTransform::ComputeNode() const { return NodeOf(GetGameObject(), GetWorld().GetSystem<Screen>().Size()); }

}  // namespace starlane::ui
