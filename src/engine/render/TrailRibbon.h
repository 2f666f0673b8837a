// A trail behind a moving object: a ribbon through the points it passed, fading with age.
//
// Call Update() once per frame with the frame time and the emitter's world position. While
// emitting, the newest point follows the emitter and a point is left behind every
// `minVertexDistance`; every point dies `lifetimeSeconds` after it was left. Stop emitting to let
// the trail fade out; Clear() it when the emitter jumps (a respawn), or a ribbon would join the
// old place to the new.
#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace starlane {

struct TrailSettings {
    /// How long a point stays (unit: s, > 0).
    float lifetimeSeconds = 0.6f;
    /// Distance moved before a new point is left (unit: world units, > 0).
    float minVertexDistance = 0.5f;
    /// Ribbon width at the emitter and at the oldest end (unit: world units).
    float startWidth = 0.8f;
    float endWidth = 0.0f;
    glm::vec4 startColour{0.4f, 0.8f, 1.0f, 0.9f};
    glm::vec4 endColour{0.1f, 0.2f, 1.0f, 0.0f};
    /// Alpha or Additive; Opaque is drawn as Alpha.
    BlendMode blend = BlendMode::Additive;
    /// Points kept at most; the oldest go first (>= 2).
    int maxPoints = 128;
};

struct TrailPoint {
    glm::vec3 position{0.0f};
    float ageSeconds = 0.0f;
};

class TrailRibbon {
public:
    explicit TrailRibbon(const TrailSettings& initialSettings = {}) : settings(initialSettings) {}

    /// Starts or stops leaving points; the points already left fade out on their own.
    void SetEmitting(bool on) { emitting = on; }
    bool IsEmitting() const { return emitting; }
    /// Removes every point at once.
    void Clear() { points.clear(); }

    /// Advances by one frame (unit: s, >= 0) with the emitter at this world position.
    void Update(float deltaSeconds, const glm::vec3& emitterPosition);

    /// Oldest first; the last one follows the emitter while emitting.
    const std::deque<TrailPoint>& Points() const { return points; }
    std::size_t PointCount() const { return points.size(); }
    /// Width and colour of a point at its current age, as drawn.
    float WidthOf(const TrailPoint& point) const;
    glm::vec4 ColourOf(const TrailPoint& point) const;

    const TrailSettings& Settings() const { return settings; }
    void SetSettings(const TrailSettings& newSettings) { settings = newSettings; }

private:
    TrailSettings settings;
    std::deque<TrailPoint> points;
    bool emitting = true;
};

}  // namespace starlane
