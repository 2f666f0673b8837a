// The coloured banner: when enabled, the image of `progressBg` fades in from clear to a full dark
// green over about a second.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

namespace starlane {

class BannerAd final : public Component {
public:
    /// The banner's colour; its alpha runs from 0 to 1.
    static constexpr ui::Color BannerColour{0.02481777f, 0.3018868f, 0.0f, 0.0f};

    /// The banner's holder and its background object (scene-set).
    Ref<GameObject> bannerH;
    Ref<GameObject> progressBg;
    /// The image of progressBg, taken when the fade starts.
    Ref<ui::Image> bgImage;

    void OnEnable() override;

private:
    Routine FadeIn();
};

}  // namespace starlane
