/*
 * Hands web and mail links to the system and keeps a record of the latest request. Open stores the
 * request first, checks its scheme, then calls a replaceable opener and stores the result, so
 * LastRequest also describes refusals and failures.
 */
#include "engine/device/LinkOpener.h"

#include <cctype>

#include <SDL2/SDL.h>

#include "engine/scene/World.h"

namespace starlane {

namespace {
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

LinkOpener::LinkOpener(World& owner) : WorldSystem(owner) {
    Log& log = owner.GetLog();
    // Holds the log by reference, so the log must outlive this opener. SDL_OpenURL returns 0 on
    // success.
    opener = [&log](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        log.Error(std::string("LinkOpener: the system could not open the link: ") + SDL_GetError());
        return false;
    };
}

bool LinkOpener::IsAllowed(const std::string& url) {
    return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "mailto:");
}

bool LinkOpener::Open(const std::string& url) {
    last = LinkRequest{url, false, false};
    if (!IsAllowed(url)) {
        world.GetLog().Error("LinkOpener: refused a link that is not http, https or mailto: \"" + url + "\"");
        return false;
    }
    last.accepted = true;
    // Counted before the call, so a link whose opener fails still raises the count.
    ++openedCount;
    // An empty opener counts as a failure instead of being called, which would throw.
    last.opened = opener && opener(url);
    if (!last.opened) world.GetLog().Error("LinkOpener: could not open \"" + url + "\"");
    return last.opened;
}

void LinkOpener::SetOpener(Opener newOpener) { opener = std::move(newOpener); }

}  // namespace starlane
