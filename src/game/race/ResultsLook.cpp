/*
 * Dresses the results page for the player's place and keeps a win lively. Show sets the look and
 * restarts the clock; Update does nothing unless that last Show was a win, and otherwise drives
 * the crown and the repeated bursts from the same clock.
 */
#include "game/race/ResultsLook.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultsConfetti.h"

namespace starlane {

std::string ResultsLook::BannerText(int place) {
    if (place == 1) return WinText;
    if (place <= 0) return "Finished";
    return RaceManager::PlaceToString(place) + " place";
}

void ResultsLook::Show(int place) {
    won = place == 1;
    shownSeconds = 0.0f;
    nextBurst = BurstSeconds;
    if (ui::Text* text = banner.Get()) {
        text->SetText(BannerText(place));
        text->SetColor(won ? winColour : placeColour);
    }
    if (ui::Image* image = panel.Get()) image->SetColor(won ? winPanelColour : panelColour);
    if (GameObject* object = crown.Get()) {
        object->SetActive(won);
        // The pulse of an earlier win may have left the crown at another scale.
        object->GetTransform().SetLocalScale(Vec3(1.0f));
    }
    if (ResultsConfetti* pieces = confetti.Get()) {
        if (won) {
            pieces->Burst();
        } else {
            pieces->Clear();
        }
    }
}

void ResultsLook::Update() {
    if (!won) return;
    shownSeconds += GetWorld().GetTime().DeltaTime();
    if (GameObject* object = crown.Get()) {
        const float swing = std::sin(2.0f * Math::Pi * PulsesPerSecond * shownSeconds);
        object->GetTransform().SetLocalScale(Vec3(1.0f + PulseScale * swing));
    }
    if (shownSeconds >= nextBurst) {
        // Adding to the due time keeps the rhythm: a burst at 2.03 seconds is still followed by
        // one due at 4.
        nextBurst += BurstSeconds;
        if (ResultsConfetti* pieces = confetti.Get()) pieces->Burst();
    }
}

}  // namespace starlane
