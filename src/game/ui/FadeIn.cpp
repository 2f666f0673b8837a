/*
 * Clears the image on enabling, then raises its alpha in a coroutine over about a second.
 */
#include "game/ui/FadeIn.h"

#include "engine/scene/World.h"

namespace starlane {

void FadeIn::OnEnable() {
    ui::Image* image = GetComponent<ui::Image>();
    if (!image) return;
    imgFade = image;
    image->SetColor(ui::Color::White().WithAlpha(0.0f));
    StartRoutine(Raise());
}

Routine FadeIn::Raise() {
    for (float alpha = 0.0f; alpha <= 1.0f; alpha += GetWorld().GetTime().DeltaTime()) {
        if (!imgFade) co_return;
        imgFade->SetColor(ui::Color::White().WithAlpha(alpha));
        co_await NextFrame();
    }
    // The loop ends without drawing a sum above 1, such as 1.02, so full alpha is set here.
    if (imgFade) imgFade->SetColor(ui::Color::White());
}

}  // namespace starlane
