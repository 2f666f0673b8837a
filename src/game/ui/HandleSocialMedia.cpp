/*
 * Chooses a link by the service named in the text and opens it at once, except for Facebook, where
 * OpenFb() tries the app link and may follow with the web page.
 */
#include "game/ui/HandleSocialMedia.h"

#include "engine/device/Application.h"
#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"

namespace starlane {

// Copied once, so `links` must be filled before Start() for the fallback to have its page.
void HandleSocialMedia::Start() { urlFb = links.facebookWeb; }

void HandleSocialMedia::OnApplicationFocus(bool focused) {
    if (!focused) StopAllRoutines();
}

void HandleSocialMedia::OpenSocial(const std::string& platform) {
    fb = false;
    const auto names = [&platform](const char* service) { return platform.find(service) != std::string::npos; };
    // The first match wins, and "Instagram" with a capital falls through to the home page.
    if (names("instagram")) {
        url = links.instagram;
    } else if (names("facebook")) {
        fb = true;
        url = links.facebookApp;
        StartRoutine(OpenFb());
        return;
    } else if (names("twitter")) {
        url = links.twitter;
    } else if (names("youtube")) {
        url = links.youtube;
    } else {
        url = links.home;
    }
    GetWorld().GetSystem<LinkOpener>().Open(url);
}

Routine HandleSocialMedia::OpenFb() {
    GetWorld().GetSystem<LinkOpener>().Open(url);
    co_await WaitForSeconds(FallbackSeconds);
    // A second check beside OnApplicationFocus(), made at the moment the wait ends.
    if (GetWorld().GetSystem<Application>().IsFocused()) GetWorld().GetSystem<LinkOpener>().Open(urlFb);
}

}  // namespace starlane
