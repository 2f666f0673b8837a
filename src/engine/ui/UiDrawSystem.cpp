/*
 * Hands the UiSystem's draw list to a renderer whenever Draw runs with an output set. Setting or
 * clearing the output also switches the keeping of that list on or off.
 */
#include "engine/ui/UiDrawSystem.h"

#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace starlane::ui {

void UiDrawSystem::SetOutput(UiRenderer& uiRenderer, std::function<RenderTarget()> output) {
    renderer = &uiRenderer;
    target = std::move(output);
    world.GetSystem<UiSystem>().KeepDrawList(true);
}

void UiDrawSystem::ClearOutput() {
    renderer = nullptr;
    target = nullptr;
    // The UiSystem may be absent when the output is cleared, so it is looked up and tested first.
    if (UiSystem* ui = world.FindSystem<UiSystem>()) ui->KeepDrawList(false);
}

void UiDrawSystem::Draw() {
    if (!renderer || !target) return;
    const UiSystem* ui = world.FindSystem<UiSystem>();
    if (!ui) return;
    renderer->Draw(ui->DrawList(), world.GetSystem<Screen>().Size(), target());
}

}  // namespace starlane::ui
