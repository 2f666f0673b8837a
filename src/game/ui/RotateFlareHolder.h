// Turns the flares' holder every frame about its own axes: -60 degrees a second about y, then -30
// about x, then -12 about z, applied in that order.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class RotateFlareHolder final : public Component {
public:
    void Update() override;
};

}  // namespace starlane
