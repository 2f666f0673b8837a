/*
 * Fades a menu's graphics with one coroutine per graphic. CollectTargets() sorts the graphics into
 * four lists, two for each target alpha, and StartFades() starts a Fade() for every live entry.
 * Enabling gives key navigation back, collects afresh and fades in; FadeOutDisable() takes
 * navigation away, fades out, waits and deactivates the object.
 */
#include "game/ui/FadeAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

namespace {

ui::Color White(float alpha) { return ui::Color::White().WithAlpha(alpha); }

}  // namespace

void FadeAnimation::Awake() { CollectTargets(); }

void FadeAnimation::OnEnable() {
    // Only controls that FadeOutDisable() itself switched off are listed, so one that was not
    // navigable before stays that way.
    for (const Ref<ui::Selectable>& control : leaving)
        if (ui::Selectable* target = control.Get()) target->navigable = true;
    leaving.clear();
    CollectTargets();
    StartFades(true);
}

void FadeAnimation::FadeOut() { StartRoutine(FadeOutDisable()); }

Routine FadeAnimation::FadeOutDisable() {
    // Needed when the routine is started before Awake() or OnEnable() has collected anything.
    if (!collected) CollectTargets();
    // A menu on its way out keeps no key selection: the keys move on to what is shown now.
    for (ui::Selectable* control : GetGameObject().GetComponentsInChildren<ui::Selectable>(true)) {
        // Skipping these keeps them out of the list, so the next enabling does not make them
        // navigable; a second fade-out adds no duplicates either.
        if (!control->navigable) continue;
        control->navigable = false;
        leaving.emplace_back(control);
    }
    StartFades(false);
    co_await WaitForSeconds(DisableSeconds);
    GetGameObject().SetActive(false);
}

void FadeAnimation::CollectTargets() {
    // Emptied first, since a graphic listed twice would get two Fade() routines.
    imgFade.clear();
    imgFadeBtn.clear();
    textFade.clear();
    textFadeBtn.clear();
    if (alphaMultiple < 0.1f) alphaMultiple = 1.0f;
    if (alphaBtnParent < 0.1f) alphaBtnParent = 1.0f;
    for (const Ref<GameObject>& parent : multipleParents) {
        if (!parent) continue;
        const Transform& parentTransform = parent->GetTransform();
        for (int c = 0; c < parentTransform.ChildCount(); ++c) {
            Transform& child = parentTransform.GetChild(c);
            for (int g = 0; g < child.ChildCount(); ++g) Classify(child.GetChild(g).GetGameObject(), imgFade, textFade);
            Classify(child.GetGameObject(), imgFade, textFade);
        }
    }
    if (btnFadeParent) {
        const Transform& parentTransform = btnFadeParent->GetTransform();
        for (int c = 0; c < parentTransform.ChildCount(); ++c)
            Classify(parentTransform.GetChild(c).GetGameObject(), imgFadeBtn, textFadeBtn);
    }
    collected = true;
}

void FadeAnimation::Classify(GameObject& object, std::vector<Ref<ui::Image>>& images,
                             std::vector<Ref<ui::Text>>& texts) {
    // The button test comes first: a button without an image adds nothing, even if it carries a
    // text.
    if (object.GetComponent<ui::Button>()) {
        if (ui::Image* image = object.GetComponent<ui::Image>()) images.emplace_back(image);
    } else if (ui::Text* text = object.GetComponent<ui::Text>()) {
        texts.emplace_back(text);
    } else if (ui::Image* image = object.GetComponent<ui::Image>()) {
        images.emplace_back(image);
    }
}

void FadeAnimation::StartFades(bool fadeIn) {
    const auto start = [&](ui::Graphic* graphic, float target) {
        if (!graphic) return;
        // Cleared here so that the graphic is not left at its old alpha until its routine sets
        // one.
        if (fadeIn) graphic->SetColor(White(0.0f));
        StartRoutine(Fade(graphic, fadeIn, target));
    };
    for (const Ref<ui::Image>& image : imgFade) start(image.Get(), alphaMultiple);
    for (const Ref<ui::Text>& text : textFade) start(text.Get(), alphaMultiple);
    for (const Ref<ui::Image>& image : imgFadeBtn) start(image.Get(), alphaBtnParent);
    for (const Ref<ui::Text>& text : textFadeBtn) start(text.Get(), alphaBtnParent);
}

// The alpha moves by the frame time, so a fade lasts about as many seconds as its target. With
// target 0.5 and frames of 0.25 s it draws 0, 0.25 and 0.5; the next value, 0.75, is past the
// target, so exactly 0.5 is set and the routine ends. The Ref is taken by value so the coroutine
// holds its own, and testing it each round ends the fade if the graphic is gone.
Routine FadeAnimation::Fade(Ref<ui::Graphic> graphic, bool fadeIn, float target) {
    const float a = target < 0.1f ? alphaMultiple : target;
    float value = fadeIn ? 0.0f : a;
    while (graphic) {
        if (fadeIn ? value > a : value < 0.0f) {
            graphic->SetColor(White(fadeIn ? a : 0.0f));
            co_return;
        }
        graphic->SetColor(White(value));
        co_await NextFrame();
        value += fadeIn ? GetWorld().GetTime().DeltaTime() : -GetWorld().GetTime().DeltaTime();
    }
}

}  // namespace starlane
