// The bonus level's stop trigger: an object carrying a BonusLevelShooter that enters this
// object's trigger volume has its gun disabled. Any other object passes unnoticed; missiles
// already in flight fly on.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class BonusLevelTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace starlane
