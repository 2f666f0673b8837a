#include "engine/render/TrailRibbon.h"

#include <algorithm>
#include <cassert>

namespace starlane {

void TrailRibbon::Update(float deltaSeconds, const glm::vec3& emitterPosition) {
    assert(deltaSeconds >= 0.0f && "Frame time cannot be negative");
    assert(settings.lifetimeSeconds > 0.0f && "Give the trail a lifetime above 0 s");
    for (TrailPoint& p : points) p.ageSeconds += std::max(deltaSeconds, 0.0f);
    while (!points.empty() && points.front().ageSeconds >= settings.lifetimeSeconds) points.pop_front();
    if (!emitting) return;

    // The head point rides on the emitter; once it is far enough from the point before it, it
    // stays behind there and a new head starts on top of it.
    if (points.size() < 2) {
        points.push_back({emitterPosition, 0.0f});
    } else {
        points.back() = {emitterPosition, 0.0f};
        if (glm::distance(points[points.size() - 2].position, emitterPosition) >= settings.minVertexDistance) {
            points.push_back({emitterPosition, 0.0f});
        }
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(settings.maxPoints, 2));
    while (points.size() > limit) points.pop_front();
}

float TrailRibbon::WidthOf(const TrailPoint& point) const {
    return glm::mix(settings.startWidth, settings.endWidth,
                    glm::clamp(point.ageSeconds / settings.lifetimeSeconds, 0.0f, 1.0f));
}

glm::vec4 TrailRibbon::ColourOf(const TrailPoint& point) const {
    return glm::mix(settings.startColour, settings.endColour,
                    glm::clamp(point.ageSeconds / settings.lifetimeSeconds, 0.0f, 1.0f));
}

}  // namespace starlane
