// Removes its own object 1 second of game time after it is enabled (a burst, a passing note).
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class DestroyAfterSeconds final : public Component {
public:
    /// Seconds from enabling to removal.
    static constexpr float Seconds = 1.0f;

    void OnEnable() override;
};

}  // namespace starlane
