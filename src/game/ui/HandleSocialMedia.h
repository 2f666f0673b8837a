// The social buttons of the about page: OpenSocial(platform) opens the maker's page on the service
// the text names, tested for "instagram", "facebook", "twitter", "youtube" in that order
// (case-sensitive containment), the maker's home page when it names none.
//
// "facebook" first tries the social app's own link and, 1 s later, the web page, unless the game
// lost the input focus meanwhile: an installed app that comes to the front stops every routine of
// this component, so only one of the two opens.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/ui/GameLinks.h"

namespace starlane {

class HandleSocialMedia final : public Component {
public:
    /// Seconds the app gets to take the focus before the web page opens.
    static constexpr float FallbackSeconds = 1.0f;

    /// The links of the services (from assets/links.json).
    GameLinks links;
    /// The social app's link is being tried.
    bool fb = false;
    /// The maker's web page on the social network whose app is tried (set at start).
    std::string urlFb;
    /// The link being opened.
    std::string url;

    void Start() override;
    void OnApplicationFocus(bool focused) override;
    /// Opens the maker's page on the service `platform` names.
    void OpenSocial(const std::string& platform);

private:
    Routine OpenFb();
};

}  // namespace starlane
