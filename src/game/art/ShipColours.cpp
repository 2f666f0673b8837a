/*
 * Looks up one of a fixed table of ship colour schemes by a wrapped index.
 */
#include "game/art/ShipColours.h"

namespace starlane {

ShipColours ShipColours::Scheme(int index) {
    static constexpr int Count = SchemeCount;
    // The second remainder handles negatives, since C++ keeps the sign: -1 gives -1, then 5, while
    // 6 gives 0.
    const int i = ((index % Count) + Count) % Count;
    // Values follow the struct's field order: hull, accent, cockpit, engine.
    const ShipColours schemes[Count] = {
        {{0.85f, 0.85f, 0.9f, 1}, {0.9f, 0.15f, 0.12f, 1}, {0.2f, 0.6f, 0.95f, 1}, {1.0f, 0.55f, 0.1f, 1}},
        {{0.15f, 0.2f, 0.45f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.6f, 0.9f, 1.0f, 1}, {0.3f, 0.8f, 1.0f, 1}},
        {{0.2f, 0.55f, 0.25f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.9f, 0.95f, 0.5f, 1}, {0.5f, 1.0f, 0.3f, 1}},
        {{0.9f, 0.45f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.15f, 0.2f, 1}, {1.0f, 0.3f, 0.1f, 1}},
        {{0.45f, 0.15f, 0.55f, 1}, {0.2f, 0.9f, 0.85f, 1}, {0.95f, 0.5f, 0.9f, 1}, {0.8f, 0.3f, 1.0f, 1}},
        {{0.12f, 0.12f, 0.14f, 1}, {0.9f, 0.1f, 0.5f, 1}, {0.9f, 0.2f, 0.2f, 1}, {1.0f, 0.1f, 0.3f, 1}},
    };
    return schemes[i];
}

}  // namespace starlane
