// The colour scheme a ship model is painted in. The race gives the opponents models in schemes
// other than the player's, so the player's own ship is never mistaken for another.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class ShipLivery : public Component {
public:
    ShipLivery() = default;
    explicit ShipLivery(int schemeIndex) : scheme(schemeIndex) {}
    ShipLivery(const ShipLivery& other) = default;

    /// Index of the colour scheme (ShipColours::Scheme); models with the same index look alike.
    int scheme = 0;
};

}  // namespace starlane
