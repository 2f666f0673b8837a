// A virtual camera of the camera rig: a placement that follows and looks at targets. It draws
// nothing; the CameraBrain on the real Camera takes the pose of the live virtual camera.
//
// Each frame, after every LateUpdate hook, the rig moves every active virtual camera: toward
// `follow`'s position plus `followOffset` (eased by `positionDampingSeconds`), then turns it to
// `lookAt` with world up. Without a follow target it stays where its object was put; without a
// look-at target it keeps its rotation. The live camera is the active, enabled one with the
// highest `priority` (the one enabled last wins ties, so enabling a camera brings it forward).
//
// Kick() plays a FovKick on top of `verticalFovDegrees`; the real camera takes LensFovDegrees().
#pragma once

#include "engine/core/Math.h"
#include "engine/rig/FovKick.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace starlane {

enum class OffsetSpace {
    World,   // the offset is added in world axes (a chase camera along a fixed axis)
    Target,  // the offset turns with the follow target
};

class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other) = default;

    /// Whose position to follow; unset leaves the position alone.
    Ref<Transform> follow;
    /// What to aim at; unset leaves the rotation alone.
    Ref<Transform> lookAt;
    /// Where to sit relative to the follow target (unit: world units).
    Vec3 followOffset{0.0f, 5.0f, -12.0f};
    OffsetSpace offsetSpace = OffsetSpace::World;
    /// Time to close about 63% of the gap to the desired position (unit: s; 0 = at once).
    float positionDampingSeconds = 0.0f;
    /// Lens handed to the real camera while live (unit: degrees).
    float verticalFovDegrees = 60.0f;
    /// Higher is preferred.
    int priority = 10;

    /// Where the follow target wants the camera now (its own position without one).
    Vec3 DesiredPosition() const;
    /// Starts a kick of the field of view; a kick under way is replaced by the new one, which
    /// starts from the extra degrees of the old so the lens never jumps.
    void Kick(const FovKick& kick);
    /// The field of view handed to the real camera: verticalFovDegrees plus the kick's extra
    /// degrees now (unit: degrees).
    float LensFovDegrees() const { return verticalFovDegrees + KickDegrees(); }
    /// The kick's extra degrees now (0 without one).
    float KickDegrees() const { return kicking ? kick.At(kickSeconds) : 0.0f; }
    /// Moves and turns the camera's object and advances the kick for a frame of `deltaSeconds`
    /// (>= 0); the rig calls it.
    void Track(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    FovKick kick;
    float kickSeconds = 0.0f;  // game time into the kick
    bool kicking = false;
};

}  // namespace starlane
