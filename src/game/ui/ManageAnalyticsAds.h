// The privacy dialog: the player gives or withdraws the two consents, analytics and advertising
// tracking, which live in the profile (`analyticsTrack`, `adsTrack`) and are saved with it.
//
// Pages: the overview (DatenschutzAll), the manage page (datenschutzManage) with the two switches
// (toggleSite) and the confirm button, and after confirming either the thank-you page
// (DatenschutzMakesBetter, analytics allowed) or the page of a declined consent (sadGdpr, shown in
// place of the switches).
//
// A switch changes the live profile at once, and so what the analytics client may send; the save
// file follows with the next save. Confirming a choice answers the first-start question too: it is
// then not asked again, and the choice is saved.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

namespace starlane {

class AudioSource;
class Player;
namespace ui {
class Button;
class Toggle;
}  // namespace ui

class ManageAnalyticsAds : public Component {
public:
    /// The dialog's copies of the two consents.
    bool analytics = true;
    bool ads = true;
    // Set in the scene.
    Ref<Player> player;
    Ref<ui::Toggle> analyticsToggle;
    Ref<ui::Toggle> adsToggle;
    /// Confirms the choice of the manage page.
    Ref<ui::Button> acceptButton;
    Ref<GameObject> sadGdpr;
    Ref<GameObject> toggleSite;
    Ref<GameObject> DatenschutzMakesBetter;
    Ref<GameObject> DatenschutzAll;
    Ref<GameObject> datenschutzManage;
    /// Click of a switch; may be unset.
    Ref<AudioSource> toggleSound;

    /// The dialog opened: copies and switches from the profile, the confirm button wired.
    void OnEnable() override;

    /// The analytics switch was flipped.
    void AnalyticsChange();
    /// The advertising switch was flipped.
    void AdsChange();
    /// The confirm button: the thank-you page, or the declined page when analytics is off.
    void GdprTracker();
    /// Accepts both consents and saves.
    void GDPRtrue();
    /// Saves the profile as it is.
    void GdprSaveChoice();

    /// Shows the dialog at its overview page.
    void Open();
    /// Shows the dialog at its manage page.
    void OpenManage();
    /// Hides the dialog.
    void Close();

private:
    void AttachTracker();
    void PlayToggleSound();

    ui::UiEvent<>::ListenerId trackerListener = 0;
    Ref<ui::Button> trackerButton;
};

}  // namespace starlane
