// The store and privacy links of the about page: each operation opens one of the game's links
// (GameLinks, set by the scene) with the world's link opener.
#pragma once

#include "engine/scene/Component.h"
#include "game/ui/GameLinks.h"

namespace starlane {

class UrlHandler final : public Component {
public:
    /// The links the operations open (from assets/links.json).
    GameLinks links;

    /// The store entry set as the rating link.
    void RateUs();
    /// The store page of the maker's other game.
    void MoreGames();
    /// The maker's privacy policy page.
    void PrivacyLink();
    /// The game platform's privacy policy page.
    void PlatformPrivacy();
    /// The analytics service's terms page.
    void FireBasePrivacy();

private:
    void Open(const std::string& url);
};

}  // namespace starlane
