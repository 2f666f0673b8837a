// A button that opens one link: at start it adds PrivacyPolicy() to the press of the button on its
// own object (when there is one). datenschutzUrl defaults to the maker's privacy policy page; the scene
// builder sets it from the game's links and may set another.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace starlane {

class Datenschutz final : public Component {
public:
    /// The link PrivacyPolicy() opens.
    std::string datenschutzUrl;

    void Start() override;
    /// Opens datenschutzUrl with the link opener (refused, with a message, unless http/https/mailto).
    void PrivacyPolicy();
};

}  // namespace starlane
