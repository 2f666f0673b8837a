// A passing note: when enabled, its own image and the text of its first child fade in together
// (the alpha rises by the frame time while it is at most 1, then is 1), stay a second, fade out
// together (the alpha falls while it is at least 0), and the object deactivates itself. An object
// without an image is left alone.
//
// Traps:
// - Both colours become white: give the picture and the text their own colours through the base
//   colour.
// - Enabling it again starts the note over from clear.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace starlane {

class FadeInOut final : public Component {
public:
    /// Seconds the note stays at full alpha.
    static constexpr float HoldSeconds = 1.0f;

    /// The image on the own object and the text of its first child (none when it has no child or
    /// the child no text), taken at each enabling.
    Ref<ui::Image> img;
    Ref<ui::Text> text;

    void OnEnable() override;

private:
    void SetAlpha(float alpha);
    Routine Show();
};

}  // namespace starlane
