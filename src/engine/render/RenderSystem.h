// Draws a world each frame: every enabled MeshRenderer, ParticleEffect and TrailEffect, seen
// through the chosen Camera, with the world's sky and light.
//
// A world gets this system when its first render component wakes. It draws nothing until it is
// given an output (SetOutput): headless worlds simply never get one. Components register
// themselves when enabled and leave when disabled, so a frame touches only what is shown.
//
// Traps:
// - The output's GL context must be current on the world's thread during World::Frame().
// - Call ClearOutput() before destroying the Renderer: the system frees the meshes it uploaded.
// - Each scene load resets the environment to its defaults; a scene sets its own sky.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Environment.h"
#include "engine/render/FrameTimeOverlay.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshHandle.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/WorldSystem.h"

namespace starlane {

class Camera;
class MeshRenderer;
class ParticleEffect;
class Renderer;
class TrailEffect;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& owner) : WorldSystem(owner) {}
    ~RenderSystem() override;

    /// After the camera rig, before the UI (SystemOrder::Render).
    int Order() const override { return SystemOrder::Render; }
    void Draw() override;
    void OnSceneUnloaded() override;

    /// Draws into `target()` with `renderer` from now on; the target is asked every frame (a
    /// window's size changes). Replaces an earlier output (its meshes are freed first).
    void SetOutput(Renderer& renderer, std::function<RenderTarget()> target);
    /// Frees the uploaded meshes and stops drawing; call while the renderer is alive.
    void ClearOutput();
    bool HasOutput() const { return renderer != nullptr; }

    /// Sun, ambient light and sky of the frames to come.
    Environment& GetEnvironment() { return environment; }
    /// Switches the sky (the sky switch of menus uses this).
    void SetSky(const SkyMaterial& sky) { environment.sky = sky; }

    /// The camera drawn through this frame, or null (then the default view at the origin is used).
    Camera* ActiveCamera() const;
    /// The developer frame-time overlay; toggle it with its key.
    FrameTimeOverlay& Overlay() { return overlay; }
    /// The queue of the last drawn frame, for tests and tools.
    const RenderQueue& LastQueue() const { return queue; }

    /// Seeds for particle effects that have none, in the order they ask; never 0.
    std::uint32_t NextEffectSeed();

    // Called by the components as they are enabled and disabled.
    void Register(MeshRenderer& component);
    void Unregister(MeshRenderer& component);
    void Register(ParticleEffect& component);
    void Unregister(ParticleEffect& component);
    void Register(TrailEffect& component);
    void Unregister(TrailEffect& component);
    void Register(Camera& component);
    void Unregister(Camera& component);

private:
    struct UploadedMesh {
        std::weak_ptr<const MeshData> data;
        MeshHandle handle;
    };
    MeshHandle Upload(const std::shared_ptr<const MeshData>& mesh);
    void FreeUnusedMeshes();

    Renderer* renderer = nullptr;
    std::function<RenderTarget()> target;
    Environment environment;
    FrameTimeOverlay overlay;
    RenderQueue queue;
    std::unordered_map<const MeshData*, UploadedMesh> uploaded;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleEffect*> particleEffects;
    std::vector<TrailEffect*> trailEffects;
    std::vector<Camera*> cameras;
    std::optional<std::chrono::steady_clock::time_point> lastDraw;
    std::uint32_t seedCounter = 0;
};

}  // namespace starlane
