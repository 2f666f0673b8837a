// The system's link opener: hands a web or mail link to the browser or the app registered for it.
//
// Only http:, https: and mailto: links are opened (the scheme in any case); anything else is
// refused with an error on the log, so a link from data can never start a program or open a
// local file. The link goes to the opener unchanged as one argument: the default opener is
// SDL_OpenURL, which starts the desktop's handler directly, never through a shell, so quotes,
// semicolons or spaces in a link are only characters of the link.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/WorldSystem.h"

namespace starlane {

struct LinkRequest {
    std::string url;
    /// Whether the scheme was accepted and the link handed to the opener.
    bool accepted = false;
    /// Whether the opener reported success.
    bool opened = false;
};

class LinkOpener final : public WorldSystem {
public:
    /// Opens one link; returns whether it was opened. The argument is the link itself.
    using Opener = std::function<bool(const std::string& url)>;

    explicit LinkOpener(World& owner);

    /// Opens a link; false when its scheme is refused or the opener fails (both logged).
    bool Open(const std::string& url);
    /// The last request, accepted or not (url empty before the first).
    const LinkRequest& LastRequest() const { return last; }
    /// Number of links handed to the opener so far.
    int OpenedCount() const { return openedCount; }
    /// Replaces the opener (tests and headless runs record instead of opening).
    void SetOpener(Opener opener);
    /// Whether a link's scheme is one this opener accepts.
    static bool IsAllowed(const std::string& url);

private:
    Opener opener;
    LinkRequest last;
    int openedCount = 0;
};

}  // namespace starlane
