// One frame's list of things to draw. Fill it, hand it to Renderer::Render, Clear() it.
//
// The queue copies what it needs (matrices, particle positions, trail points), so effects may
// change right after they were added. It keeps its memory between frames; clearing is cheap.
// The queue knows nothing of GL and can be filled on any thread.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshHandle.h"

namespace starlane {

class ParticleEmitter;
class TrailRibbon;

struct DrawItem {
    MeshHandle mesh;
    Material material;
    /// Model-to-world; scale may differ per axis but must not be negative (mirroring is not
    /// supported: faces would turn inside out).
    glm::mat4 model{1.0f};
};

/// A camera-facing square particle.
struct Billboard {
    glm::vec3 position{0.0f};
    /// Edge length (unit: world units).
    float size = 1.0f;
    glm::vec4 colour{1.0f};
};

struct TrailVertexInput {
    glm::vec3 position{0.0f};
    float width = 1.0f;
    glm::vec4 colour{1.0f};
};

/// One trail's points inside RenderQueue::TrailPoints(), oldest first.
struct TrailSpan {
    std::size_t first = 0;
    std::size_t count = 0;
    BlendMode blend = BlendMode::Additive;
};

class RenderQueue {
public:
    /// Queues a mesh. Items with an unset or destroyed handle are skipped by the renderer.
    void Add(MeshHandle mesh, const Material& material, const glm::mat4& model);
    /// Queues every living particle of an effect, at its size and colour for its age.
    void AddParticles(const ParticleEmitter& effect);
    /// Queues one billboard directly (debug markers, glows).
    void AddBillboard(const Billboard& billboard, BlendMode blend);
    /// Queues a trail's ribbon; trails with fewer than two points draw nothing.
    void AddTrail(const TrailRibbon& trail);
    /// Empties the queue, keeping its memory.
    void Clear();

    const std::vector<DrawItem>& Items() const { return items; }
    const std::vector<Billboard>& AlphaBillboards() const { return alphaBillboards; }
    const std::vector<Billboard>& AdditiveBillboards() const { return additiveBillboards; }
    const std::vector<TrailVertexInput>& TrailPoints() const { return trailPoints; }
    const std::vector<TrailSpan>& Trails() const { return trails; }

private:
    std::vector<DrawItem> items;
    std::vector<Billboard> alphaBillboards;
    std::vector<Billboard> additiveBillboards;
    std::vector<TrailVertexInput> trailPoints;
    std::vector<TrailSpan> trails;
};

}  // namespace starlane
