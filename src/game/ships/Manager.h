// The touch-drag service: turns finger drags into a vector, the drag from where the finger went
// down divided by maxMagni pixels. One instance for the whole run, kept through scene loads.
//
// Each call reads every current touch in Input's order: a finger that began stores its position,
// one that ended (or was cancelled) forgets it, any other phase gives the drag of that finger;
// the last such finger wins. The result is not clamped (longer than maxMagni gives above 1).
// Recoveries: a finger id that begins again while stored takes the new position as its start; a
// moving finger without a stored start adopts its current position (its drag counts from there);
// a cancelled finger reports its drag in that call and is then forgotten, so it never goes stale.
#pragma once

#include <map>
#include <span>

#include "engine/core/Math.h"
#include "engine/device/Touch.h"
#include "engine/scene/Component.h"

namespace starlane {

class Manager : public Component {
public:
    /// The single instance of this world, or null.
    static Manager* Instance(World& world);

    /// Drag length that counts as full deflection (pixels).
    float maxMagni = 300.0f;
    /// Where each current finger went down, by finger id (pixels).
    std::map<int, Vec2> activeTouches;

    /// Claims the instance (a second copy destroys itself) and survives scene loads.
    void Awake() override;
    void OnDestroy() override;

    /// The drag of the world's current touches: (x, y, 0).
    Vec3 GetPlayerInput();
    /// The same for a given list of touches (what GetPlayerInput reads).
    Vec3 ReadTouches(std::span<const Touch> touches);
};

}  // namespace starlane
