/*
 * Flattens one frame's meshes and effects into plain arrays that hold no links back to their
 * sources. Particles end up as world-space billboards in one of two blend lists, and trails share
 * one point array with a span for each trail.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRibbon.h"

namespace starlane {

void RenderQueue::Add(MeshHandle mesh, const Material& material, const glm::mat4& model) {
    items.push_back({mesh, material, model});
}

void RenderQueue::AddParticles(const ParticleEmitter& effect) {
    std::vector<Billboard>& target =
        effect.Settings().blend == BlendMode::Additive ? additiveBillboards : alphaBillboards;
    const bool local = !effect.Settings().worldSpace;
    const glm::mat4& toWorld = effect.EmitterToWorld();
    for (const Particle& p : effect.Particles()) {
        // The w of 1 lets the emitter's translation apply. Only the position is transformed, so
        // scaling the emitter spreads its particles without enlarging them.
        const glm::vec3 position = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        target.push_back({position, effect.SizeOf(p), effect.ColourOf(p)});
    }
}

void RenderQueue::AddBillboard(const Billboard& billboard, BlendMode blend) {
    (blend == BlendMode::Additive ? additiveBillboards : alphaBillboards).push_back(billboard);
}

void RenderQueue::AddTrail(const TrailRibbon& trail) {
    if (trail.PointCount() < 2) return;
    // Taken before the points go in: with 10 points already queued, a trail of 4 gets the span
    // {10, 4}.
    const std::size_t first = trailPoints.size();
    for (const TrailPoint& p : trail.Points()) trailPoints.push_back({p.position, trail.WidthOf(p), trail.ColourOf(p)});
    const BlendMode blend = trail.Settings().blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
    trails.push_back({first, trail.PointCount(), blend});
}

void RenderQueue::Clear() {
    items.clear();
    alphaBillboards.clear();
    additiveBillboards.clear();
    trailPoints.clear();
    trails.clear();
}

}  // namespace starlane
