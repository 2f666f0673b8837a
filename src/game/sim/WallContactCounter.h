// Counts a ship's collisions with the track's walls, floor and lid (tags "left", "right",
// "rigth", "down", "bottom"): the measure of how cleanly a ship flies. Put it on the ship object.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class WallContactCounter : public Component {
public:
    /// Wall collisions that began since the counter was added.
    int contacts = 0;

    void OnCollisionEnter(const Collision& collision) override;
    /// Whether an object of `tag` is a wall, floor or lid of a track.
    static bool IsWallTag(const std::string& tag);
};

}  // namespace starlane
