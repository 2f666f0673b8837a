// Draws a RenderQueue into a RenderTarget with OpenGL ES 3.0, and owns every GL object it needs.
//
// Order of a frame: clear; cull what lies wholly outside the camera's view (mesh items by their
// mesh's box carried into world space, billboards by their size, trails by the box around their
// points); opaque items, instanced (one draw call per mesh, whatever the
// colours), nearest first; the sky where nothing was drawn; see-through items back to front; trails;
// particles; then, if asked, a screen-space overlay.
//
// Traps:
// - Create the Renderer after its GL context (Window or OffscreenContext) and destroy it before;
//   every call needs that context current on the calling thread.
// - Mesh handles belong to the Renderer that made them; a stale handle is skipped, not drawn.
// - Render() does not present: a Window calls Present() afterwards, a screenshot reads first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshHandle.h"
#include "engine/render/OpaqueOrder.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTarget.h"

namespace starlane {

class Log;

/// Counts of the last Render() call, for tests, the overlay and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    /// Mesh instances drawn (opaque and see-through).
    int instances = 0;
    /// Mesh triangles drawn (without particles, trails and the sky).
    long long triangles = 0;
    int billboards = 0;
    int trailSegments = 0;
    /// Queue items dropped because their mesh handle was unset or destroyed.
    int skippedItems = 0;
    /// Queue items, billboards and trails not drawn because they lie wholly outside the view.
    int culledItems = 0;
    int culledBillboards = 0;
    int culledTrails = 0;
};

/// A screen-space vertex of the overlay; pixels from the top-left corner.
struct OverlayVertex {
    glm::vec2 position{0.0f};
    glm::vec4 colour{1.0f};
};

class Renderer {
public:
    /// Compiles the programs in the current GL context; null (with the reason on the log) when
    /// the context cannot run them.
    static std::unique_ptr<Renderer> Create(Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Uploads a mesh (>= 1 triangle) and returns its handle; an empty mesh gives an unset handle.
    MeshHandle CreateMesh(const MeshData& mesh);
    /// Frees a mesh; its handle and every copy of it become stale. Stale handles are ignored.
    void DestroyMesh(MeshHandle mesh);
    /// Whether the handle names a live mesh of this renderer.
    bool IsLive(MeshHandle mesh) const;
    /// Live meshes held.
    int MeshCount() const;

    /// Draws one frame of the queue as seen by the camera; the aspect comes from the target.
    void Render(const RenderQueue& queue, const CameraView& camera, const Environment& environment,
                const RenderTarget& target);
    /// Draws coloured screen-space triangles (three vertices each) over the frame, alpha-blended.
    void DrawOverlay(const std::vector<OverlayVertex>& triangles, const RenderTarget& target);

    const RenderStats& LastStats() const { return stats; }
    /// Waits until GL has finished every command given so far (for timing; a frame needs no call).
    void Finish();

private:
    struct GpuMesh {
        std::uint32_t vertexArray = 0;
        std::uint32_t vertexBuffer = 0;
        std::uint32_t indexBuffer = 0;
        int indexCount = 0;
        /// The box around the mesh's vertices, in its own space.
        Bounds bounds;
        std::uint32_t generation = 1;
        bool live = false;
    };
    struct Batch {
        std::uint32_t meshIndex = 0;
        BlendMode blend = BlendMode::Opaque;
        int firstInstance = 0;
        int instanceCount = 0;
    };
    explicit Renderer(Log& log);
    bool Initialise();
    const GpuMesh* Find(MeshHandle mesh) const;
    void BuildBatches(const RenderQueue& queue, const CameraView& camera, const Frustum& frustum);
    void DrawBatches(std::size_t first, std::size_t last);
    void DrawSky(const CameraView& camera, const SkyMaterial& sky, const RenderTarget& target);
    void DrawTrails(const RenderQueue& queue, const CameraView& camera, const glm::mat4& viewProjection,
                    const Frustum& frustum);
    void DrawBillboards(const std::vector<Billboard>& billboards, BlendMode blend, const CameraView& camera,
                        const glm::mat4& viewProjection, const Frustum& frustum, bool sortBackToFront);
    void UploadStream(std::uint32_t buffer, const void* data, std::size_t bytes, std::size_t& capacity);

    Log& log;
    RenderStats stats;
    std::vector<GpuMesh> meshes;
    std::vector<std::uint32_t> freeSlots;

    std::uint32_t meshProgram = 0;
    std::uint32_t skyProgram = 0;
    std::uint32_t billboardProgram = 0;
    std::uint32_t colouredProgram = 0;

    std::uint32_t instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    std::uint32_t skyVertexArray = 0;
    std::uint32_t billboardVertexArray = 0;
    std::uint32_t billboardCornerBuffer = 0;
    std::uint32_t billboardInstanceBuffer = 0;
    std::size_t billboardCapacity = 0;
    std::uint32_t colouredVertexArray = 0;
    std::uint32_t colouredBuffer = 0;
    std::size_t colouredCapacity = 0;

    // Scratch space reused every frame.
    std::vector<float> instanceData;
    std::vector<Batch> batches;
    std::size_t opaqueBatchCount = 0;
    std::vector<std::uint32_t> order;
    std::vector<float> depths;
    std::vector<float> colouredData;
    std::vector<std::uint32_t> seeThrough;
    std::vector<OpaqueDraw> opaqueDraws;
    OpaqueOrder opaqueOrder;
    std::vector<Billboard> shownBillboards;
};

}  // namespace starlane
