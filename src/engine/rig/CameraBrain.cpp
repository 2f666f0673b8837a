/*
 * Moves this object to the live virtual camera's pose, and its Camera, if there is one, to that
 * camera's field of view. A change of live camera stores the present pose as the start, and later
 * frames mix from it toward the target's current pose.
 */
#include "engine/rig/CameraBrain.h"

#include "engine/render/Camera.h"
#include "engine/rig/CameraRig.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

void CameraBrain::Apply(VirtualCamera* next, float deltaSeconds) {
    Transform& transform = GetTransform();
    Camera* camera = GetComponent<Camera>();
    if (next == nullptr) {
        // The object stays where it is and `hasPose` is kept, so the next camera blends in from
        // here.
        live = nullptr;
        blending = false;
        return;
    }
    if (next != live.Get()) {
        // Blend from where the real camera is now; the first camera is taken at once.
        blending = hasPose && blendSeconds > 0.0f;
        blendElapsedSeconds = 0.0f;
        // A change in mid-blend starts from the half-blended pose, so the picture does not jump.
        fromPosition = transform.Position();
        fromRotation = transform.Rotation();
        fromFovDegrees = camera != nullptr ? camera->verticalFovDegrees : next->LensFovDegrees();
        live = next;
    }
    const Transform& target = next->GetTransform();
    float share = 1.0f;
    if (blending) {
        blendElapsedSeconds += std::max(deltaSeconds, 0.0f);
        const float t = Math::Clamp01(blendElapsedSeconds / blendSeconds);
        // Smoothstep: 0.5 s into a 2 s blend, t is 0.25 and share about 0.16.
        share = t * t * (3.0f - 2.0f * t);
        if (t >= 1.0f) blending = false;
    }
    transform.SetPosition(Math::LerpUnclamped(fromPosition, target.Position(), share));
    transform.SetRotation(Math::Slerp(fromRotation, target.Rotation(), share));
    if (camera != nullptr)
        camera->verticalFovDegrees = fromFovDegrees + (next->LensFovDegrees() - fromFovDegrees) * share;
    hasPose = true;
}

void CameraBrain::OnEnable() { GetWorld().GetSystem<CameraRig>().Register(*this); }
void CameraBrain::OnDisable() { GetWorld().GetSystem<CameraRig>().Unregister(*this); }

}  // namespace starlane
