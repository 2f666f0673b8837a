/*
 * Keeps the dialog's switches, its two copies of the consents and the player's profile in step,
 * and moves between the pages. OnEnable() loads copies and switches from the profile; a flip then
 * goes from copy to profile. GdprTracker() picks the closing page from the profile and saves.
 */
#include "game/ui/ManageAnalyticsAds.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/Player.h"

namespace starlane {

namespace {
void SetVisible(const Ref<GameObject>& object, bool visible) {
    if (GameObject* target = object.Get()) target->SetActive(visible);
}
}  // namespace

void ManageAnalyticsAds::OnEnable() {
    if (!player) return;
    analytics = player->analyticsTrack;
    ads = player->adsTrack;
    // Set without notifying because AnalyticsChange() inverts its copy instead of reading the
    // switch; a notification wired to it would flip the consent.
    if (ui::Toggle* toggle = analyticsToggle.Get()) toggle->SetIsOnWithoutNotify(player->analyticsTrack);
    // The advertising switch shows the profile's flag, so switch and flag never disagree.
    if (ui::Toggle* toggle = adsToggle.Get()) toggle->SetIsOnWithoutNotify(player->adsTrack);
    AttachTracker();
}

void ManageAnalyticsAds::AttachTracker() {
    ui::Button* button = acceptButton.Get();
    if (!button) return;
    // Called at every enabling and flip, so this stops a second listener, which would run
    // GdprTracker() twice per press. A different accept button is still wired.
    if (trackerButton.Get() == button && trackerListener != 0) return;
    trackerListener = button->OnClick().AddListener(*this, [this] { GdprTracker(); });
    trackerButton = button;
}

void ManageAnalyticsAds::PlayToggleSound() {
    if (AudioSource* sound = toggleSound.Get()) sound->PlayOneShot(sound->GetClip());
}

void ManageAnalyticsAds::AnalyticsChange() {
    // Relies on OnEnable() having matched the copy to the profile.
    analytics = !analytics;
    if (player) {
        player->analyticsTrack = analytics;
        player->ApplyConsent();
    }
    AttachTracker();
    PlayToggleSound();
}

void ManageAnalyticsAds::AdsChange() {
    ads = !ads;
    if (player) player->adsTrack = ads;
    AttachTracker();
    PlayToggleSound();
}

void ManageAnalyticsAds::GdprTracker() {
    if (!player) return;
    // Analytics alone chooses the page: with advertising declined but analytics allowed, the
    // thank-you page still shows.
    if (player->analyticsTrack) {
        SetVisible(datenschutzManage, false);
        SetVisible(DatenschutzMakesBetter, true);
        SetVisible(DatenschutzAll, false);
    } else {
        SetVisible(toggleSite, false);
        SetVisible(sadGdpr, true);
    }
    // A confirmed choice answers the first-start question and is kept.
    player->firstLaunch = false;
    player->SavePlayer();
}

void ManageAnalyticsAds::GDPRtrue() {
    analytics = true;
    ads = true;
    if (player) player->AcceptAllTracking();
}

void ManageAnalyticsAds::GdprSaveChoice() {
    if (player) player->SavePlayer();
}

void ManageAnalyticsAds::Open() {
    // Every page is reset, since a declined choice leaves the switches hidden and sadGdpr showing.
    // The object is activated last, with its pages already in place.
    SetVisible(DatenschutzAll, true);
    SetVisible(datenschutzManage, false);
    SetVisible(toggleSite, true);
    SetVisible(sadGdpr, false);
    SetVisible(DatenschutzMakesBetter, false);
    GetGameObject().SetActive(true);
}

void ManageAnalyticsAds::OpenManage() {
    // Open() does the full reset, then the two lines below swap the overview for the manage page.
    Open();
    SetVisible(DatenschutzAll, false);
    SetVisible(datenschutzManage, true);
}

void ManageAnalyticsAds::Close() { GetGameObject().SetActive(false); }

}  // namespace starlane
