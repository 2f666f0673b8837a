// The world's camera rig: moves the virtual cameras and drives every CameraBrain each frame,
// after all LateUpdate hooks and before the render system draws.
#pragma once

#include <vector>

#include "engine/scene/WorldSystem.h"

namespace starlane {

class CameraBrain;
class VirtualCamera;

class CameraRig : public WorldSystem {
public:
    explicit CameraRig(World& owner) : WorldSystem(owner) {}
    /// Before the render system draws (SystemOrder::CameraRig).
    int Order() const override { return SystemOrder::CameraRig; }
    void Draw() override;

    /// The active, enabled virtual camera with the highest priority (latest enabled on ties), or null.
    VirtualCamera* LiveCamera() const;

    // Called by the components as they are enabled and disabled.
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);

private:
    std::vector<VirtualCamera*> cameras;  // in the order they were enabled
    std::vector<CameraBrain*> brains;
};

}  // namespace starlane
