// A ship button of the shop: the ship it stands for.
#pragma once

#include "engine/scene/Component.h"
#include "game/flow/ScriptableReward.h"

namespace starlane {

class ShopObject : public Component {
public:
    /// The ship: its id (`rewardNave`), price or unlock condition.
    ScriptableReward objectMeta;
};

}  // namespace starlane
