// A camera on a scene object: the world is drawn from its transform (looking along the object's
// forward, +z) with its lens.
//
// The render system draws through the enabled, active Camera with the highest `priority`
// (the first of them registered on ties). Virtual cameras of the camera rig move this object;
// they do not draw themselves.
#pragma once

#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace starlane {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    /// Vertical field of view (unit: degrees, range (0, 180)).
    float verticalFovDegrees = 60.0f;
    /// Clipping distances (unit: world units, 0 < near < far).
    float nearDistance = 0.3f;
    float farDistance = 5000.0f;
    /// Higher draws; among equals the one registered first.
    int priority = 0;

    /// Position, rotation and lens as the renderer takes them.
    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace starlane
