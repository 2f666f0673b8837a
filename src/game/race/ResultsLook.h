// How the results page looks after the player's finish. A win (first place) gets the banner
// "You won!" in gold on a gold-brown panel, the crown at the panel's top, pulsing, and bursts of
// confetti while the page shows; any other place gets the place in white ("3rd place") on the
// page's usual panel, no crown and no confetti. The race controller calls Show just before it
// raises the level-win event.
//
// Sits on the results page, so its per-frame hook (the pulse and the bursts) runs only while the
// page is shown.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"

namespace starlane {

class ResultsConfetti;
namespace ui {
class Image;
class Text;
}  // namespace ui

class ResultsLook : public Component {
public:
    /// The banner after a win.
    static constexpr const char* WinText = "You won!";
    /// Seconds between two confetti bursts while a win is shown (game time).
    static constexpr float BurstSeconds = 2.0f;
    /// The crown's pulse: its scale swings by this much either way, this many times a second.
    static constexpr float PulseScale = 0.06f;
    static constexpr float PulsesPerSecond = 0.8f;

    // Set in the scene.
    /// The banner under the page's title: "You won!" or the place.
    Ref<ui::Text> banner;
    /// The page's panel, tinted by the outcome.
    Ref<ui::Image> panel;
    /// Shown after a win only.
    Ref<GameObject> crown;
    /// Thrown after a win and again every BurstSeconds while the page shows; cleared otherwise.
    Ref<ResultsConfetti> confetti;
    ui::Color winColour = ui::Color::FromBytes(255, 205, 60);
    ui::Color placeColour = ui::Color::White();
    ui::Color winPanelColour = ui::Color::FromBytes(84, 58, 10, 225);
    ui::Color panelColour = ui::Color::FromBytes(16, 20, 40, 210);

    /// The look for the player's place (1 = a win; 0 = the player has no place in the list).
    void Show(int place);
    /// Whether the last Show was a win.
    bool Won() const { return won; }
    /// The banner's text for a place: WinText for 1, "2nd place" ..., "Finished" for 0.
    static std::string BannerText(int place);

    /// The crown's pulse and the confetti's bursts after a win.
    void Update() override;

private:
    bool won = false;
    float shownSeconds = 0.0f;
    float nextBurst = 0.0f;
};

}  // namespace starlane
