/*
 * Each public operation passes one member of `links` to Open(), the one place here that reaches
 * the link opener. Links are read at the call, so they must be set by then.
 */
#include "game/ui/UrlHandler.h"

#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"

namespace starlane {

void UrlHandler::Open(const std::string& url) { GetWorld().GetSystem<LinkOpener>().Open(url); }

void UrlHandler::RateUs() { Open(links.rateUs); }
void UrlHandler::MoreGames() { Open(links.moreGames); }
void UrlHandler::PrivacyLink() { Open(links.privacy); }
void UrlHandler::PlatformPrivacy() { Open(links.platformPrivacy); }
void UrlHandler::FireBasePrivacy() { Open(links.analyticsTerms); }

}  // namespace starlane
