// The settings fan-out: the buttons in `buttons` (each with a Configbtn) grow out when it opens
// and shrink away, each deactivating itself, when it closes. It closes at creation.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class ConfigButton final : public Component {
public:
    /// The fan's buttons, each carrying a Configbtn (scene-set).
    std::vector<Ref<GameObject>> buttons;
    bool open = false;

    void Awake() override;
    /// Closes an open fan, opens a closed one (the settings button).
    void ToggleConfig();
    /// Shows every button and lets it grow.
    void OpenConfig();
    /// Lets every button shrink and hide itself.
    void CloseConfig();
};

}  // namespace starlane
