/*
 * Moves and aims a virtual camera each frame and runs its field-of-view kick. Track() advances the
 * kick clock that KickDegrees() reads, eases toward DesiredPosition(), then turns to the look-at
 * target. Enabling and disabling add it to and remove it from the world's CameraRig.
 */
#include "engine/rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/rig/CameraRig.h"
#include "engine/scene/World.h"

namespace starlane {

Vec3 VirtualCamera::DesiredPosition() const {
    const Transform* target = follow.Get();
    if (target == nullptr) return GetTransform().Position();
    const Vec3 offset = offsetSpace == OffsetSpace::Target ? target->Rotation() * followOffset : followOffset;
    return target->Position() + offset;
}

void VirtualCamera::Kick(const FovKick& next) {
    // Must be read before `kick` is overwritten, because KickDegrees() evaluates the running kick.
    const float extra = KickDegrees();
    kick = next;
    kickSeconds = kick.RiseTimeFor(extra);
    kicking = true;
}

void VirtualCamera::Track(float deltaSeconds) {
    if (kicking) {
        kickSeconds += std::max(deltaSeconds, 0.0f);
        kicking = kickSeconds < kick.LengthSeconds();
    }
    Transform& transform = GetTransform();
    if (follow) {
        const Vec3 desired = DesiredPosition();
        // Exponential easing: independent of the frame rate, never overshoots.
        const float share = positionDampingSeconds > 0.0f
                                ? 1.0f - std::exp(-std::max(deltaSeconds, 0.0f) / positionDampingSeconds)
                                : 1.0f;
        transform.SetPosition(transform.Position() + (desired - transform.Position()) * share);
    }
    // Aims from the position just set above; turning first would aim from last frame's place.
    if (const Transform* target = lookAt.Get()) {
        const Vec3 direction = target->Position() - transform.Position();
        // A target within a millionth of a unit gives no usable direction, so the rotation stays.
        if (glm::dot(direction, direction) > 1e-12f) transform.SetRotation(Math::LookRotation(direction));
    }
}

void VirtualCamera::OnEnable() { GetWorld().GetSystem<CameraRig>().Register(*this); }
void VirtualCamera::OnDisable() { GetWorld().GetSystem<CameraRig>().Unregister(*this); }

}  // namespace starlane
