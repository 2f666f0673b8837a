/*
 * Runs a note's whole showing in one coroutine: about a second rising, the hold, about a second
 * falling, then deactivation. SetAlpha() gives image and text the same colour, which keeps them in
 * step.
 */
#include "game/ui/FadeInOut.h"

#include "engine/scene/World.h"

namespace starlane {

void FadeInOut::OnEnable() {
    ui::Image* image = GetComponent<ui::Image>();
    if (!image) return;
    img = image;
    const Transform& transform = GetTransform();
    text = transform.ChildCount() > 0 ? transform.GetChild(0).GetGameObject().GetComponent<ui::Text>() : nullptr;
    SetAlpha(0.0f);
    StartRoutine(Show());
}

void FadeInOut::SetAlpha(float alpha) {
    const ui::Color colour = ui::Color::White().WithAlpha(alpha);
    // Tested on every call, as the text may be absent and either may go during a wait.
    if (img) img->SetColor(colour);
    if (text) text->SetColor(colour);
}

Routine FadeInOut::Show() {
    for (float alpha = 0.0f; alpha <= 1.0f; alpha += GetWorld().GetTime().DeltaTime()) {
        SetAlpha(alpha);
        co_await NextFrame();
    }
    SetAlpha(1.0f);
    co_await WaitForSeconds(HoldSeconds);
    for (float alpha = 1.0f; alpha >= 0.0f; alpha -= GetWorld().GetTime().DeltaTime()) {
        SetAlpha(alpha);
        co_await NextFrame();
    }
    GetGameObject().SetActive(false);
}

}  // namespace starlane
