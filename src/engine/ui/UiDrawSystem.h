// Puts the UI on screen: after the 3D frame is drawn, blends the UiSystem's draw list over it with
// a UiRenderer.
//
// Like the RenderSystem it draws nothing until it is given an output, so headless worlds never
// touch GL. Its Draw runs after the RenderSystem's, which clears the frame first.
#pragma once

#include <functional>

#include "engine/render/RenderTarget.h"
#include "engine/scene/WorldSystem.h"

namespace starlane::ui {

class UiRenderer;

class UiDrawSystem final : public WorldSystem {
public:
    explicit UiDrawSystem(World& owner) : WorldSystem(owner) {}

    /// After the 3D frame (SystemOrder::UiDraw).
    int Order() const override { return SystemOrder::UiDraw; }
    void Draw() override;

    /// Draws into `target()` with `renderer` from now on (the target is asked every frame).
    void SetOutput(UiRenderer& renderer, std::function<RenderTarget()> target);
    /// Stops drawing; call before the renderer goes.
    void ClearOutput();
    bool HasOutput() const { return renderer != nullptr; }

private:
    UiRenderer* renderer = nullptr;
    std::function<RenderTarget()> target;
};

}  // namespace starlane::ui
