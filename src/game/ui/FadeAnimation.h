// Fades a menu in when it is enabled and out on FadeOut(): the images and texts under the objects
// of `multipleParents` (children and grandchildren) fade to alphaMultiple, those under
// `btnFadeParent` (children only) to alphaBtnParent. An object counts once: its button's image if
// it has a button, else its text, else its image.
//
// Traps:
// - The targets are collected again at every enabling (objects added since are taken too).
// - FadeOutDisable() deactivates the own object 1 s after the fade starts; the screen controller
//   starts it directly when a race begins.
// - Alphas below 0.1 count as 1 (a scene that left them at 0 still shows its menu).
// - While it fades out, the menu's controls cannot be selected by keys (nor outlined); the next
//   enabling gives them back.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace starlane {

class FadeAnimation final : public Component {
public:
    /// Seconds from the start of FadeOutDisable to the deactivation.
    static constexpr float DisableSeconds = 1.0f;

    std::vector<Ref<ui::Image>> imgFade;
    std::vector<Ref<ui::Image>> imgFadeBtn;
    std::vector<Ref<ui::Text>> textFade;
    std::vector<Ref<ui::Text>> textFadeBtn;
    /// Objects whose children and grandchildren fade to alphaMultiple.
    std::vector<Ref<GameObject>> multipleParents;
    /// An object whose children fade to alphaBtnParent; may be none.
    Ref<GameObject> btnFadeParent;
    float alphaMultiple = 1.0f;
    float alphaBtnParent = 1.0f;

    void Awake() override;
    void OnEnable() override;
    /// Starts FadeOutDisable (bound to menu buttons).
    void FadeOut();
    /// Fades everything out, then deactivates the own object after DisableSeconds.
    Routine FadeOutDisable();

private:
    void CollectTargets();
    void Classify(GameObject& object, std::vector<Ref<ui::Image>>& images, std::vector<Ref<ui::Text>>& texts);
    void StartFades(bool fadeIn);
    Routine Fade(Ref<ui::Graphic> graphic, bool fadeIn, float target);

    bool collected = false;
    /// The controls FadeOutDisable took off key navigation, given back at the next enabling.
    std::vector<Ref<ui::Selectable>> leaving;
};

}  // namespace starlane
