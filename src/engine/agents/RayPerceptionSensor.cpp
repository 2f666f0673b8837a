#include "engine/agents/RayPerceptionSensor.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace starlane {

void RayPerceptionSensor::Perceive(float rayLength, std::span<const float> anglesDegrees,
                                   const std::vector<std::string>& detectableTags, float startOffset, float endOffset,
                                   VectorSensor& out) const {
    // The world's physics and the tags as numbers (a hit's tag is then one number compared with
    // a few) are kept: a world keeps its systems, and a tag its number, for the world's life. A
    // copy of the sensor made into another world looks them up again.
    World& world = GetWorld();
    if (seenWorld != &world) {
        seenWorld = &world;
        seenPhysics = &world.GetSystem<PhysicsWorld>();
        tagNames.clear();
    }
    PhysicsWorld& physics = *seenPhysics;
    std::vector<std::uint32_t>& tagIds = tagIdScratch;
    if (tagNames.empty() || detectableTags != tagNames) {
        tagNames = detectableTags;
        tagIds.clear();
        for (const std::string& tag : detectableTags) tagIds.push_back(world.InternTag(tag));
    }
    const Transform& self = GetTransform();
    const Vec3 origin = self.Position() + Vec3(0.0f, startOffset, 0.0f);
    const Quat rotation = self.Rotation();
    const std::size_t slots = detectableTags.size() + 2;
    // The group's rays are cast as one fan (one origin, radius and length), the hits as one cast
    // per ray would give them.
    std::vector<Vec3>& directions = directionScratch;
    directions.clear();
    for (float angle : anglesDegrees) {
        const float radians = angle * Math::Deg2Rad;
        Vec3 direction = rotation * Vec3(rayLength * std::cos(radians), 0.0f, rayLength * std::sin(radians));
        direction.y = endOffset;
        directions.push_back(direction);
    }
    std::vector<std::optional<RaycastHit>>& hits = hitScratch;
    hits.resize(directions.size());
    // A cast skips colliders it starts inside, so the agent's own body is never hit.
    physics.SphereCastFan(origin, sphereCastRadius, directions, rayLength, hits, layerMask, QueryTriggers::Collide);
    // One reading buffer for every ray of the group (no allocation per ray).
    std::vector<float>& reading = readingScratch;
    for (const std::optional<RaycastHit>& hit : hits) {
        reading.assign(slots, 0.0f);
        const RaycastHit* nearest = hit && hit->collider ? &*hit : nullptr;
        if (!nearest) {
            reading[detectableTags.size()] = 1.0f;
        } else {
            const std::uint32_t tag = nearest->collider->GetGameObject().TagId();
            for (std::size_t i = 0; i < tagIds.size(); ++i) {
                if (tag == tagIds[i]) {
                    reading[i] = 1.0f;
                    reading[slots - 1] = nearest->distance / rayLength;
                    break;
                }
            }
        }
        out.AddObservations(reading);
    }
}

}  // namespace starlane
