/*
 * Fades the banner's image in through a routine started at each enabling.
 */
#include "game/ui/BannerAd.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

void BannerAd::OnEnable() { StartRoutine(FadeIn()); }

Routine BannerAd::FadeIn() {
    bgImage = progressBg ? progressBg->GetComponent<ui::Image>() : nullptr;
    if (!bgImage) co_return;
    float alpha = 0.0f;
    while (alpha < 1.0f) {
        bgImage->SetColor(BannerColour.WithAlpha(alpha));
        co_await NextFrame();
        if (!bgImage) co_return;
        alpha += GetWorld().GetTime().DeltaTime();
    }
    // The loop ends once alpha reaches 1 without drawing it, so the full colour is set here.
    if (bgImage) bgImage->SetColor(BannerColour.WithAlpha(1.0f));
}

}  // namespace starlane
