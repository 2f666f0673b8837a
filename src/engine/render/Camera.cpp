/*
 * Copies a scene object's position and rotation, with the lens settings, into a CameraView that
 * later moves leave untouched, and registers the camera with the world's RenderSystem on enable,
 * unregistering it on disable.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

CameraView Camera::View() const {
    CameraView view;
    const Transform& transform = GetTransform();
    view.position = transform.Position();
    view.rotation = transform.Rotation();
    view.verticalFovDegrees = verticalFovDegrees;
    view.nearDistance = nearDistance;
    view.farDistance = farDistance;
    return view;
}

void Camera::OnEnable() { GetWorld().GetSystem<RenderSystem>().Register(*this); }
void Camera::OnDisable() { GetWorld().GetSystem<RenderSystem>().Unregister(*this); }

}  // namespace starlane
