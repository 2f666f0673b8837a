#include "engine/ui/RectTransform.h"

#include <vector>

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
    node.local = Rect{0.0f, 0.0f, screenPixels.x / scaleFactor, screenPixels.y / scaleFactor};
    return node;
}

LayoutNode RectTransform::ChildNode(const LayoutNode& parent, const GameObject& object) {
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
    const Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivotAt + anchored + offset;

    LayoutNode node;
    node.origin = parent.origin + parent.scale * pivotPosition;
    node.scale = parent.scale * scale;
    node.local = Rect{-pivotAt.x * size.x, -pivotAt.y * size.y, size.x, size.y};
    return node;
}

LayoutNode RectTransform::ComputeNode() const {
    // The chain from this object up to its root canvas (or the top of the hierarchy).
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        const GameObject& object = at->GetGameObject();
        if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
            root = canvas;
            break;
        }
        chain.push_back(&object);
    }
    World& world = GetWorld();
    const Vec2 screen = world.GetSystem<Screen>().Size();
    LayoutNode node = RootNode(screen, root ? root->ScaleFactor() : 1.0f);
    for (std::size_t i = chain.size(); i-- > 0;) node = ChildNode(node, *chain[i]);
    return node;
}

}  // namespace starlane::ui
