/*
 * Keeps the canvas registered with the UI system while it is enabled, and works out its size from
 * the screen on each call, with nothing cached.
 */
#include "engine/ui/Canvas.h"

#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace starlane::ui {

void Canvas::OnEnable() { GetWorld().GetSystem<UiSystem>().RegisterCanvas(*this); }

void Canvas::OnDisable() {
    // Without a UI system there is nothing to leave, so null is skipped.
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) system->UnregisterCanvas(*this);
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    const float factor = scaler->ScaleFactor(GetWorld().GetSystem<Screen>().Size());
    // A screen of zero size gives 0 or NaN; both become 1, so Size() has a usable divisor.
    return factor > 0.0f ? factor : 1.0f;
}

Vec2 Canvas::Size() const { return GetWorld().GetSystem<Screen>().Size() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    for (const Transform* at = GetTransform().Parent(); at; at = at->Parent()) {
        if (at->GetGameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

}  // namespace starlane::ui
