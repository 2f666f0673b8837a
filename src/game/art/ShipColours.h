// The ships' colour schemes: hull, accent stripes, cockpit and glowing engine nozzles.
#pragma once

#include <glm/glm.hpp>

namespace starlane {

struct ShipColours {
    glm::vec4 hull{0.8f, 0.8f, 0.85f, 1.0f};
    glm::vec4 accent{0.9f, 0.2f, 0.15f, 1.0f};
    glm::vec4 cockpit{0.2f, 0.6f, 0.95f, 1.0f};
    /// Engine nozzles; drawn glowing.
    glm::vec4 engine{1.0f, 0.55f, 0.1f, 1.0f};

    /// One of SchemeCount distinct schemes; any index is wrapped into range.
    static ShipColours Scheme(int index);
    static constexpr int SchemeCount = 6;
};

}  // namespace starlane
