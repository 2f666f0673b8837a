#include "engine/physics/SweepIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/scene/GameObject.h"

namespace starlane {

namespace {

// Entries per leaf of the tree: a few exact bounds tests are cheaper than another level.
constexpr std::uint32_t LeafSize = 4;
constexpr std::uint32_t NoSlot = ~std::uint32_t{0};

// The collider is on its way out: switched off, or its object (or a parent) is to be destroyed.
bool Departing(const Collider& collider) {
    if (!collider.IsSimulated() || !collider.IsActiveAndEnabled()) return true;
    for (const Transform* at = &collider.GetTransform(); at; at = at->Parent()) {
        if (at->GetGameObject().IsDestroyRequested()) return true;
    }
    return false;
}

}  // namespace

bool QueryCounts(const Collider& collider, LayerMask mask, QueryTriggers triggers) {
    if ((mask & LayerBit(collider.Layer())) == 0) return false;
    if (triggers == QueryTriggers::Ignore && collider.IsTrigger()) return false;
    return !Departing(collider);
}

void SweepIndex::MarkMoved(PhysicsObject& record) {
    if (structureChanged || record.sweepSlot == NoSlot) return;
    Entry& entry = entries[record.sweepSlot];
    if (!entry.closedForm) return;
    entry.stale = true;
    // Out of the tree (its bounds there are old) into the list, until the next rebuild.
    if (!entry.displaced) {
        entry.displaced = true;
        moving.push_back(record.sweepSlot);
    }
}

void SweepIndex::Rebuild(const std::vector<std::unique_ptr<PhysicsObject>>& objects) {
    entries.clear();
    order.clear();
    nodes.clear();
    moving.clear();
    for (const std::unique_ptr<PhysicsObject>& owned : objects) {
        PhysicsObject& record = *owned;
        record.sweepSlot = NoSlot;
        // What Bullet's walk never reports: objects out of the world and shapes of nothing.
        if (!record.inWorld || record.touchesNothing) continue;
        Entry entry;
        entry.record = &record;
        if (!record.compound) {
            entry.collider = record.ColliderAt(-1);
            if (!entry.collider) continue;
            if (std::optional<WorldShape> shape = entry.collider->ShapeInWorld()) {
                entry.shape = *shape;
                entry.closedForm = true;
            }
        }
        const auto slot = static_cast<std::uint32_t>(entries.size());
        record.sweepSlot = slot;
        entries.push_back(entry);
        if (entry.closedForm) {
            order.push_back(slot);
        } else {
            moving.push_back(slot);
        }
    }
    if (!order.empty()) Build(0, static_cast<std::uint32_t>(order.size()));
    structureChanged = false;
}

std::uint32_t SweepIndex::Build(std::uint32_t first, std::uint32_t count) {
    const auto index = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    Vec3 low(INFINITY);
    Vec3 high(-INFINITY);
    Vec3 centreLow(INFINITY);
    Vec3 centreHigh(-INFINITY);
    for (std::uint32_t i = first; i < first + count; ++i) {
        const WorldShape& shape = entries[order[i]].shape;
        low = glm::min(low, shape.boundsMin);
        high = glm::max(high, shape.boundsMax);
        centreLow = glm::min(centreLow, shape.centre);
        centreHigh = glm::max(centreHigh, shape.centre);
    }
    nodes[index].min = low;
    nodes[index].max = high;
    if (count <= LeafSize) {
        nodes[index].first = first;
        nodes[index].count = count;
        return index;
    }
    // Halves by the centres along the widest spread of centres.
    const Vec3 spread = centreHigh - centreLow;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const std::uint32_t middle = first + count / 2;
    std::nth_element(order.begin() + first, order.begin() + middle, order.begin() + first + count,
                     [this, axis](std::uint32_t a, std::uint32_t b) {
                         return entries[a].shape.centre[axis] < entries[b].shape.centre[axis];
                     });
    Build(first, middle - first);
    const std::uint32_t second = Build(middle, first + count - middle);
    nodes[index].first = second;
    nodes[index].count = 0;
    return index;
}

void SweepIndex::Refresh(Entry& entry) {
    entry.shape = *entry.collider->ShapeInWorld();
    entry.stale = false;
}

bool SweepIndex::Touches(const Segment& segment, const Vec3& min, const Vec3& max) {
    // Most boxes lie off the segment's own bounds: that is the cheapest test.
    if (max.x < segment.low.x || max.y < segment.low.y || max.z < segment.low.z || min.x > segment.high.x ||
        min.y > segment.high.y || min.z > segment.high.z)
        return false;
    float enter = 0.0f;
    float leave = segment.length;
    for (int i = 0; i < 3; ++i) {
        const float low = min[i] - segment.grow;
        const float high = max[i] + segment.grow;
        if (segment.parallel[i]) {
            if (segment.origin[i] < low || segment.origin[i] > high) return false;
            continue;
        }
        float t1 = (low - segment.origin[i]) * segment.inverse[i];
        float t2 = (high - segment.origin[i]) * segment.inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

bool SweepIndex::Nearest(const std::vector<std::unique_ptr<PhysicsObject>>& objects, const Vec3& origin, float radius,
                         const Vec3& direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                         std::optional<RaycastHit>& nearest) {
    if (structureChanged) Rebuild(objects);
    Segment segment;
    segment.origin = origin;
    for (int i = 0; i < 3; ++i) {
        segment.parallel[i] = std::fabs(direction[i]) < 1e-12f;
        segment.inverse[i] = segment.parallel[i] ? 0.0f : 1.0f / direction[i];
    }
    // Slack on top of the bounds' own, for the rounding of the slab tests.
    segment.length = maxDistance * 1.0001f + 1e-3f;
    segment.grow = radius * 1.0001f + 1e-3f;
    const Vec3 end = origin + direction * segment.length;
    segment.low = glm::min(origin, end) - Vec3(segment.grow);
    segment.high = glm::max(origin, end) + Vec3(segment.grow);

    std::optional<RaycastHit> best;
    bool tied = false;
    bool undecided = false;
    // The tests of Bullet's walk for one candidate, in closed form; the hit goes into `best`.
    auto consider = [&](Entry& entry) {
        if (!entry.closedForm) {
            const btBroadphaseProxy& proxy = *entry.record->object->getBroadphaseHandle();
            if (Touches(segment, FromBullet(proxy.m_aabbMin), FromBullet(proxy.m_aabbMax))) undecided = true;
            return;
        }
        if (entry.stale) Refresh(entry);
        const WorldShape& shape = entry.shape;
        if (!Touches(segment, shape.boundsMin, shape.boundsMax)) return;
        if (!QueryCounts(*entry.collider, mask, triggers)) return;
        // A cast that starts in touch with a collider does not see it.
        const Vec3 toStart = shape.ClosestPoint(origin) - origin;
        if (glm::dot(toStart, toStart) <= glm::max(radius * radius, 1e-12f)) return;
        RaycastHit hit;
        if (!shape.Sweep(origin, direction, radius, maxDistance, entry.collider, hit)) return;
        if (!best || hit.distance < best->distance) {
            best = hit;
            tied = false;
        } else if (hit.distance == best->distance) {
            tied = true;
        }
    };
    if (!nodes.empty()) {
        stack.clear();
        stack.push_back(0);
        while (!stack.empty() && !undecided) {
            const Node& node = nodes[stack.back()];
            const std::uint32_t at = stack.back();
            stack.pop_back();
            if (!Touches(segment, node.min, node.max)) continue;
            if (node.count > 0) {
                for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
                    Entry& entry = entries[order[k]];
                    if (!entry.displaced) consider(entry);
                }
            } else {
                stack.push_back(node.first);
                stack.push_back(at + 1);
            }
        }
    }
    for (std::uint32_t slot : moving) {
        if (undecided) break;
        consider(entries[slot]);
    }
    if (undecided || tied) return false;
    nearest = best;
    return true;
}

}  // namespace starlane
