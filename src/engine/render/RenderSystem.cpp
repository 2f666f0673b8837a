/*
 * Turns the registered components into one RenderQueue per frame and hands it to the renderer,
 * uploading a mesh the first time it is drawn. Uploads are keyed by mesh address and watched
 * through weak pointers, so they never keep a mesh alive and are freed after a frame in which it
 * has expired. Component lists hold plain pointers, so a component must unregister before it dies.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    // Order is kept: it decides ties among cameras and the order of equal draws.
    const auto found = std::find(list.begin(), list.end(), &item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

RenderSystem::~RenderSystem() {
    // The renderer may be gone already at world teardown; its meshes go with it then.
    renderer = nullptr;
}

void RenderSystem::SetOutput(Renderer& newRenderer, std::function<RenderTarget()> newTarget) {
    // Handles mean nothing to another renderer, so the uploads are freed on the old one first.
    // Passing the same renderer again keeps them and only swaps the target.
    if (renderer != nullptr && renderer != &newRenderer) ClearOutput();
    renderer = &newRenderer;
    target = std::move(newTarget);
    // Without this the pause between two outputs would be recorded as one very long frame.
    lastDraw.reset();
}

void RenderSystem::ClearOutput() {
    if (renderer != nullptr) {
        for (const auto& [data, mesh] : uploaded) renderer->DestroyMesh(mesh.handle);
    }
    uploaded.clear();
    renderer = nullptr;
    target = nullptr;
    lastDraw.reset();
}

void RenderSystem::OnSceneUnloaded() { environment = Environment{}; }

std::uint32_t RenderSystem::NextEffectSeed() {
    // Spread the counter over the seed space, mixed with the world's seed.
    std::uint64_t x = world.Seed() * 0x9e3779b97f4a7c15ULL + ++seedCounter;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    const std::uint32_t seed = static_cast<std::uint32_t>(x);
    // The mix can land on 0, which callers are promised not to get; 1 takes its place.
    return seed != 0 ? seed : 1;
}

Camera* RenderSystem::ActiveCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras) {
        // Strictly greater, so the camera registered first wins a tie: priorities 0, 5, 5 pick the
        // second.
        if (best == nullptr || camera->priority > best->priority) best = camera;
    }
    return best;
}

MeshHandle RenderSystem::Upload(const std::shared_ptr<const MeshData>& mesh) {
    // Creates an empty entry on first sight of this address; the unset handle then leads to the
    // upload below.
    UploadedMesh& entry = uploaded[mesh.get()];
    // Same address but a different (newer) mesh: the old one was freed, replace its upload.
    if (entry.handle.IsSet() && entry.data.lock() != mesh) {
        renderer->DestroyMesh(entry.handle);
        entry.handle = {};
    }
    if (!entry.handle.IsSet()) {
        entry.data = mesh;
        entry.handle = renderer->CreateMesh(*mesh);
    }
    return entry.handle;
}

void RenderSystem::FreeUnusedMeshes() {
    for (auto it = uploaded.begin(); it != uploaded.end();) {
        // An expired weak pointer means the last owner let go, so nothing can ask for this upload
        // again.
        if (it->second.data.expired()) {
            renderer->DestroyMesh(it->second.handle);
            it = uploaded.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::Draw() {
    if (renderer == nullptr || !target) return;
    const RenderTarget output = target();
    if (output.width <= 0 || output.height <= 0) return;  // a minimised window

    const Camera* camera = ActiveCamera();
    const CameraView view = camera != nullptr ? camera->View() : CameraView{};
    queue.Clear();
    for (MeshRenderer* meshRenderer : meshRenderers) {
        if (!meshRenderer->Enabled() || meshRenderer->mesh == nullptr) continue;
        const glm::mat4 model = meshRenderer->GetTransform().LocalToWorldMatrix();
        // Measured from the camera to the object's origin, the translation column of its matrix.
        // At exactly farDistance the far mesh is already used, and only the mesh chosen is
        // uploaded.
        const bool far = meshRenderer->farMesh != nullptr &&
                         glm::distance(glm::vec3(model[3]), view.position) >= meshRenderer->farDistance;
        queue.Add(Upload(far ? meshRenderer->farMesh : meshRenderer->mesh), meshRenderer->material, model);
    }
    for (TrailEffect* trail : trailEffects) {
        if (trail->Enabled()) queue.AddTrail(trail->Ribbon());
    }
    for (ParticleEffect* effect : particleEffects) {
        if (effect->Enabled()) queue.AddParticles(effect->Emitter());
    }
    renderer->Render(queue, view, environment, output);

    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // Times the span from one Draw to the next, game work included. The first frame after a reset
    // has no predecessor and records nothing.
    if (lastDraw) overlay.Record(std::chrono::duration<float>(now - *lastDraw).count());
    lastDraw = now;
    overlay.Draw(*renderer, output);
    // Comes last, once the queue holding these handles has been rendered.
    FreeUnusedMeshes();
}

void RenderSystem::Register(MeshRenderer& component) { AddOnce(meshRenderers, component); }
void RenderSystem::Unregister(MeshRenderer& component) { Remove(meshRenderers, component); }
void RenderSystem::Register(ParticleEffect& component) { AddOnce(particleEffects, component); }
void RenderSystem::Unregister(ParticleEffect& component) { Remove(particleEffects, component); }
void RenderSystem::Register(TrailEffect& component) { AddOnce(trailEffects, component); }
void RenderSystem::Unregister(TrailEffect& component) { Remove(trailEffects, component); }
void RenderSystem::Register(Camera& component) { AddOnce(cameras, component); }
void RenderSystem::Unregister(Camera& component) { Remove(cameras, component); }

}  // namespace starlane
