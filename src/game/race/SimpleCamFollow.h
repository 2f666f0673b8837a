// Keeps its object at a fixed world offset from another object, after every other update of the
// frame (so it sees where the followed object ended up).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class SimpleCamFollow : public Component {
public:
    /// The object to follow (scene); nothing moves while it is unset or gone.
    Ref<GameObject> player;
    /// World-space offset from the followed object (scene).
    Vec3 offset{0.0f};

    void LateUpdate() override;
};

}  // namespace starlane
