// Fades its own image in when enabled: white with alpha 0, then the alpha rises by the frame time
// each frame while it is at most 1, and ends at exactly 1. An object without an image is left alone.
//
// Traps:
// - The image's colour becomes white: give the picture its own colour through the base colour
//   (Graphic::SetBaseColor) so the fade only changes how much of it shows.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace starlane {

class FadeIn final : public Component {
public:
    /// The image on the own object, taken at each enabling.
    Ref<ui::Image> imgFade;

    void OnEnable() override;

private:
    Routine Raise();
};

}  // namespace starlane
