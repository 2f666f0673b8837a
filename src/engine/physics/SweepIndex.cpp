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
    if (!entry.closedForm || entry.stale) return;
    entry.stale = true;
    moved.push_back(record.sweepSlot);
}

void SweepIndex::Settle() {
    for (std::uint32_t slot : moved) {
        Entry& entry = entries[slot];
        Refresh(entry);
        if (entry.displaced) continue;
        // Still inside its leaf's bounds, it stays in the tree (a body at rest, a turn in place);
        // else it joins the wanderers until the next rebuild.
        const Node& leaf = resting.nodes[entry.leaf];
        const bool inside = glm::all(glm::greaterThanEqual(entry.shape.boundsMin, leaf.min)) &&
                            glm::all(glm::lessThanEqual(entry.shape.boundsMax, leaf.max));
        if (!inside) {
            entry.displaced = true;
            wandering.push_back(slot);
        }
    }
    moved.clear();
}

void SweepIndex::Rebuild(const std::vector<std::unique_ptr<PhysicsObject>>& objects) {
    entries.clear();
    resting.order.clear();
    resting.nodes.clear();
    wandering.clear();
    moved.clear();
    open.clear();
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
            resting.order.push_back(slot);
        } else {
            open.push_back(slot);
        }
    }
    Build(resting, 0, static_cast<std::uint32_t>(resting.order.size()));
    structureChanged = false;
}

std::uint32_t SweepIndex::Build(Tree& tree, std::uint32_t first, std::uint32_t count) {
    if (count == 0) return 0;
    const auto index = static_cast<std::uint32_t>(tree.nodes.size());
    tree.nodes.emplace_back();
    Vec3 low(INFINITY);
    Vec3 high(-INFINITY);
    Vec3 centreLow(INFINITY);
    Vec3 centreHigh(-INFINITY);
    for (std::uint32_t i = first; i < first + count; ++i) {
        const WorldShape& shape = entries[tree.order[i]].shape;
        low = glm::min(low, shape.boundsMin);
        high = glm::max(high, shape.boundsMax);
        centreLow = glm::min(centreLow, shape.centre);
        centreHigh = glm::max(centreHigh, shape.centre);
    }
    tree.nodes[index].min = low;
    tree.nodes[index].max = high;
    if (count <= LeafSize) {
        tree.nodes[index].first = first;
        tree.nodes[index].count = count;
        for (std::uint32_t i = first; i < first + count; ++i) entries[tree.order[i]].leaf = index;
        return index;
    }
    // Halves by the centres along the widest spread of centres.
    const Vec3 spread = centreHigh - centreLow;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const std::uint32_t middle = first + count / 2;
    std::nth_element(tree.order.begin() + first, tree.order.begin() + middle, tree.order.begin() + first + count,
                     [this, axis](std::uint32_t a, std::uint32_t b) {
                         return entries[a].shape.centre[axis] < entries[b].shape.centre[axis];
                     });
    Build(tree, first, middle - first);
    const std::uint32_t second = Build(tree, middle, first + count - middle);
    tree.nodes[index].first = second;
    tree.nodes[index].count = 0;
    return index;
}

void SweepIndex::Refresh(Entry& entry) {
    entry.shape = *entry.collider->ShapeInWorld();
    entry.stale = false;
}

inline bool SweepIndex::Touches(const Segment& segment, const Vec3& min, const Vec3& max) {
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

inline bool SweepIndex::TouchesFromOrigin(const Segment& segment, const Vec3& low, const Vec3& high) {
    // The slab test of Touches on the same numbers: (min - grow) - origin, (max + grow) - origin.
    float enter = 0.0f;
    float leave = segment.length;
    for (int i = 0; i < 3; ++i) {
        if (segment.parallel[i]) {
            if (low[i] > 0.0f || high[i] < 0.0f) return false;
            continue;
        }
        float t1 = low[i] * segment.inverse[i];
        float t2 = high[i] * segment.inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    return enter <= leave;
}

inline void SweepIndex::Reach(Segment& segment, float length) {
    segment.length = length;
    const Vec3 end = segment.origin + segment.direction * length;
    segment.low = glm::min(segment.origin, end) - Vec3(segment.grow);
    segment.high = glm::max(segment.origin, end) + Vec3(segment.grow);
}

SweepIndex::Segment SweepIndex::Aim(const Vec3& origin, float radius, const Vec3& direction, float maxDistance) {
    Segment segment;
    segment.origin = origin;
    segment.direction = direction;
    for (int i = 0; i < 3; ++i) {
        segment.parallel[i] = std::fabs(direction[i]) < 1e-12f;
        segment.inverse[i] = segment.parallel[i] ? 0.0f : 1.0f / direction[i];
    }
    // Slack on top of the bounds' own, for the rounding of the slab tests.
    segment.grow = radius * 1.0001f + 1e-3f;
    Reach(segment, maxDistance * 1.0001f + 1e-3f);
    return segment;
}

bool SweepIndex::Counts(const Entry& entry, const Vec3& origin, const Vec3& localOrigin, float radius, LayerMask mask,
                        QueryTriggers triggers) {
    if (!QueryCounts(*entry.collider, mask, triggers)) return false;
    // A cast that starts in touch with a collider does not see it.
    const Vec3 toStart = entry.shape.ClosestPoint(origin, localOrigin) - origin;
    return !(glm::dot(toStart, toStart) <= glm::max(radius * radius, 1e-12f));
}

void SweepIndex::Consider(const Entry& entry, const Vec3& localOrigin, Segment& segment, float radius,
                          float maxDistance, LayerMask mask, QueryTriggers triggers, std::int8_t& counts,
                          Search& search) {
    // Each test is a plain function of the shape and the cast, so the order of candidates does not
    // change the answer: the nearest hit, and whether another lies at exactly its distance.
    const std::optional<float> distance =
        entry.shape.SweepDistance(segment.origin, localOrigin, segment.direction, radius, maxDistance);
    if (!distance) return;
    // Farther than the nearest so far: it can neither be the nearest nor tie with it.
    if (search.nearest && *distance > search.distance) return;
    if (counts < 0) counts = Counts(entry, segment.origin, localOrigin, radius, mask, triggers) ? 1 : 0;
    if (counts == 0) return;
    if (search.nearest && *distance == search.distance) {
        search.tied = true;
        return;
    }
    search.nearest = &entry;
    search.distance = *distance;
    search.tied = false;
    // Nothing farther can matter now; a hit at the same distance still must be seen.
    Reach(segment, std::min(segment.length, *distance * 1.0001f + 1e-3f));
}

std::optional<RaycastHit> SweepIndex::Hit(const Search& search, const Segment& segment) {
    if (!search.nearest) return std::nullopt;
    RaycastHit hit;
    search.nearest->shape.Finish(segment.origin, segment.direction, search.distance, search.nearest->collider, hit);
    return hit;
}

bool SweepIndex::Nearest(const std::vector<std::unique_ptr<PhysicsObject>>& objects, const Vec3& origin, float radius,
                         const Vec3& direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                         std::optional<RaycastHit>& nearest) {
    if (structureChanged) Rebuild(objects);
    if (!moved.empty()) Settle();
    Segment segment = Aim(origin, radius, direction, maxDistance);
    // A shape without closed form near the cast: Bullet's walk answers.
    for (std::uint32_t slot : open) {
        const btBroadphaseProxy& proxy = *entries[slot].record->object->getBroadphaseHandle();
        if (Touches(segment, FromBullet(proxy.m_aabbMin), FromBullet(proxy.m_aabbMax))) return false;
    }

    Search search;
    auto consider = [&](const Entry& entry) {
        if (!Touches(segment, entry.shape.boundsMin, entry.shape.boundsMax)) return;
        std::int8_t counts = -1;
        Consider(entry, LocalOrigin(entry, origin), segment, radius, maxDistance, mask, triggers, counts, search);
    };
    // The wanderers (a few, most of them far), then the tree, near children first, so that the
    // reach shrinks early; the tree's entries that moved out of their leaf were seen as wanderers.
    for (std::uint32_t slot : wandering) consider(entries[slot]);
    if (!resting.nodes.empty()) {
        stack.clear();
        stack.push_back(0);
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            const Node& node = resting.nodes[at];
            if (!Touches(segment, node.min, node.max)) continue;
            if (node.count > 0) {
                for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
                    const Entry& entry = entries[resting.order[k]];
                    if (!entry.displaced) consider(entry);
                }
                continue;
            }
            const Node& a = resting.nodes[at + 1];
            const Node& b = resting.nodes[node.first];
            const bool aFirst = glm::dot(a.min + a.max - b.min - b.max, direction) <= 0.0f;
            stack.push_back(aFirst ? node.first : at + 1);
            stack.push_back(aFirst ? at + 1 : node.first);
        }
    }
    if (search.tied) return false;
    nearest = Hit(search, segment);
    return true;
}

void SweepIndex::NearestFan(const std::vector<std::unique_ptr<PhysicsObject>>& objects, const Vec3& origin,
                            float radius, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                            QueryTriggers triggers, std::span<std::optional<RaycastHit>> hits,
                            std::span<std::uint8_t> answered) {
    if (structureChanged) Rebuild(objects);
    if (!moved.empty()) Settle();
    // The box around every ray's segment: what lies outside it, no ray's bounds test lets through.
    fanSegments.clear();
    Vec3 low(INFINITY);
    Vec3 high(-INFINITY);
    for (const Vec3& direction : directions) {
        fanSegments.push_back(Aim(origin, radius, direction, maxDistance));
        low = glm::min(low, fanSegments.back().low);
        high = glm::max(high, fanSegments.back().high);
    }
    auto overlaps = [&low, &high](const Vec3& min, const Vec3& max) {
        return !(max.x < low.x || max.y < low.y || max.z < low.z || min.x > high.x || min.y > high.y || min.z > high.z);
    };
    fanOpen.clear();
    for (std::uint32_t slot : open) {
        const btBroadphaseProxy& proxy = *entries[slot].record->object->getBroadphaseHandle();
        if (overlaps(FromBullet(proxy.m_aabbMin), FromBullet(proxy.m_aabbMax))) fanOpen.push_back(slot);
    }
    // Every entry near the fan once (each either in the tree or a wanderer, never both), nearest
    // to the origin first.
    if (fan.size() < entries.size()) {
        fan.resize(entries.size());
        fanOrder.resize(entries.size());
    }
    fanCount = 0;
    const Vec3 grow(fanSegments.front().grow);
    auto gather = [&](std::uint32_t slot) {
        const WorldShape& shape = entries[slot].shape;
        if (!overlaps(shape.boundsMin, shape.boundsMax)) return;
        const Vec3 away = glm::clamp(origin, shape.boundsMin, shape.boundsMax) - origin;
        fanOrder[fanCount] = FanOrder{glm::dot(away, away), static_cast<std::uint32_t>(fanCount)};
        FanEntry& near = fan[fanCount++];
        near.low = (shape.boundsMin - grow) - origin;
        near.high = (shape.boundsMax + grow) - origin;
        near.slot = slot;
        near.counts = -1;
        near.local = false;
    };
    for (std::uint32_t slot : wandering) gather(slot);
    if (!resting.nodes.empty()) {
        // The tree is halved at each level, so its depth stays far below the stack's size.
        std::uint32_t pending[64];
        std::size_t depth = 0;
        pending[depth++] = 0;
        while (depth > 0) {
            const std::uint32_t at = pending[--depth];
            const Node& node = resting.nodes[at];
            if (!overlaps(node.min, node.max)) continue;
            if (node.count == 0) {
                pending[depth++] = node.first;
                pending[depth++] = at + 1;
                continue;
            }
            for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
                if (!entries[resting.order[k]].displaced) gather(resting.order[k]);
            }
        }
    }
    // A short list, mostly a few dozen: sorted in place by insertion.
    for (std::size_t i = 1; i < fanCount; ++i) {
        const FanOrder moving = fanOrder[i];
        std::size_t at = i;
        for (; at > 0 && fanOrder[at - 1].distanceSquared > moving.distanceSquared; --at)
            fanOrder[at] = fanOrder[at - 1];
        fanOrder[at] = moving;
    }

    for (std::size_t ray = 0; ray < directions.size(); ++ray) {
        Segment& segment = fanSegments[ray];
        answered[ray] = 0;
        bool nearOpen = false;
        for (std::uint32_t slot : fanOpen) {
            const btBroadphaseProxy& proxy = *entries[slot].record->object->getBroadphaseHandle();
            nearOpen = nearOpen || Touches(segment, FromBullet(proxy.m_aabbMin), FromBullet(proxy.m_aabbMax));
        }
        if (nearOpen) continue;
        Search search;
        for (std::size_t k = 0; k < fanCount; ++k) {
            // Beyond the reach plus the cast's radius (with slack) nothing of the entry can be met
            // this near, and every later entry lies farther still.
            const float reach = segment.length + segment.grow;
            if (fanOrder[k].distanceSquared > reach * reach) break;
            FanEntry& near = fan[fanOrder[k].at];
            if (!TouchesFromOrigin(segment, near.low, near.high)) continue;
            const Entry& entry = entries[near.slot];
            if (!near.local) {
                near.localOrigin = LocalOrigin(entry, origin);
                near.local = true;
            }
            Consider(entry, near.localOrigin, segment, radius, maxDistance, mask, triggers, near.counts, search);
        }
        if (search.tied) continue;
        hits[ray] = Hit(search, segment);
        answered[ray] = 1;
    }
}

}  // namespace starlane
