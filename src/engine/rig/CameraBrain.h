// Puts the real Camera (on this object) where the live virtual camera is, blending when the
// live camera changes.
//
// The rig runs it each frame after the virtual cameras have moved, before the frame is drawn.
// A change of live camera blends position (eased in and out), rotation and field of view from
// the pose at the moment of the change to the new camera's moving pose over `blendSeconds`;
// the first live camera is taken at once.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class VirtualCamera;

class CameraBrain : public Component {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) = default;

    /// Length of a blend between live cameras (unit: s; 0 cuts).
    float blendSeconds = 2.0f;

    /// The virtual camera whose pose is taken, or null.
    VirtualCamera* Live() const { return live.Get(); }
    /// Whether a blend is under way.
    bool IsBlending() const { return blending; }

    /// Takes the pose of `next` for a frame of `deltaSeconds`; the rig calls it.
    void Apply(VirtualCamera* next, float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> live;
    bool blending = false;
    bool hasPose = false;  // a virtual camera has placed this object before
    float blendElapsedSeconds = 0.0f;
    Vec3 fromPosition{0.0f};
    Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFovDegrees = 60.0f;
};

}  // namespace starlane
