/*
 * Holds the enabled virtual cameras and brains as plain pointers, which the components add and
 * remove themselves. Each frame Draw() moves the cameras, picks one and hands it to every brain.
 */
#include "engine/rig/CameraRig.h"

#include <algorithm>

#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"

namespace starlane {

void CameraRig::Draw() {
    const float deltaSeconds = world.GetTime().DeltaTime();
    // All cameras track first, so the brains copy this frame's poses and not the last ones.
    for (VirtualCamera* camera : cameras) camera->Track(deltaSeconds);
    VirtualCamera* live = LiveCamera();
    for (CameraBrain* brain : brains) brain->Apply(live, deltaSeconds);
}

VirtualCamera* CameraRig::LiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : cameras) {
        // With >= the later entry wins a tie: of priorities 10, 20, 20 the third is chosen.
        if (best == nullptr || camera->priority >= best->priority) best = camera;
    }
    return best;
}

void CameraRig::Register(VirtualCamera& camera) {
    // Registering again moves the camera to the end, which makes it the latest for ties.
    Unregister(camera);
    cameras.push_back(&camera);
}

void CameraRig::Unregister(VirtualCamera& camera) {
    const auto found = std::find(cameras.begin(), cameras.end(), &camera);
    if (found != cameras.end()) cameras.erase(found);
}

void CameraRig::Register(CameraBrain& brain) {
    if (std::find(brains.begin(), brains.end(), &brain) == brains.end()) brains.push_back(&brain);
}

void CameraRig::Unregister(CameraBrain& brain) {
    const auto found = std::find(brains.begin(), brains.end(), &brain);
    if (found != brains.end()) brains.erase(found);
}

}  // namespace starlane
