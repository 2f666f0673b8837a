// Internal to engine/physics; promises nothing to other modules.
//
// The world's colliders as sphere casts see them, kept between moves: each box or sphere with
// its shape in the world (WorldShape) computed once per pose, in a bounding volume tree built
// when records come or go; what has moved out of its leaf's bounds since then (the wanderers:
// ships, drifting rocks) in a list.
// A nearest-hit cast walks these instead of Bullet's broadphase and tests each candidate's
// bounds before its exact shape. A fan of casts from one origin (a sensor's rays) walks the tree
// once for the whole fan, then tests each ray against that short list, nearest entries first.
//
// The answer is always the one Bullet's walk gives: candidates are filtered by the same tests in
// the same way, and where the walk's order could matter (two hits at exactly the same distance)
// or a shape has no closed form (meshes, capsules, bodies of several parts) near the cast, the
// index gives no answer and the caller asks Bullet.
//
// Traps:
// - The physics world tells it every change: records added, removed or rebuilt
//   (MarkStructureChanged) and every pose it brings into Bullet or writes back (MarkMoved).
//   A pose changed behind its back would be missed, as Bullet's own bounds would be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldShape.h"

namespace starlane {

struct PhysicsObject;

/// Whether a query with this mask and trigger choice counts the collider now (its layer, its
/// trigger flag, and that it is not on its way out).
bool QueryCounts(const Collider& collider, LayerMask mask, QueryTriggers triggers);

class SweepIndex {
public:
    /// Records were added, removed or rebuilt: everything is gathered again at the next cast.
    void MarkStructureChanged() { structureChanged = true; }
    /// The record's pose changed: its shape is computed again at the next cast.
    void MarkMoved(PhysicsObject& record);

    /// The nearest hit of a sphere of `radius` swept from `origin` along the unit `direction` up
    /// to maxDistance, in `nearest` (nothing: no hit); false when Bullet's walk must answer.
    /// The physics world's state must be synced (PhysicsWorld::PrepareQuery).
    bool Nearest(const std::vector<std::unique_ptr<PhysicsObject>>& objects, const Vec3& origin, float radius,
                 const Vec3& direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                 std::optional<RaycastHit>& nearest);

    /// The nearest hit of each ray of a fan: spheres of `radius` swept from one `origin` along each
    /// of the unit `directions` (none of them zero) up to maxDistance, into hits[i], the same as
    /// Nearest gives ray by ray. answered[i] is 0 where Bullet's walk must answer ray i (hits[i]
    /// is then left as it was), else 1. The spans are of one length; the state as for Nearest.
    void NearestFan(const std::vector<std::unique_ptr<PhysicsObject>>& objects, const Vec3& origin, float radius,
                    std::span<const Vec3> directions, float maxDistance, LayerMask mask, QueryTriggers triggers,
                    std::span<std::optional<RaycastHit>> hits, std::span<std::uint8_t> answered);

    /// Entries gathered at the last rebuild (for tests and benchmarks).
    std::size_t EntryCount() const { return entries.size(); }

private:
    struct Entry {
        PhysicsObject* record = nullptr;
        Collider* collider = nullptr;  // the record's only collider; null for a compound
        WorldShape shape;
        bool closedForm = false;  // a box or a sphere; else only its Bullet bounds are known
        bool stale = false;       // moved since `shape` was computed
        bool displaced = false;   // moved out of its leaf's bounds: a wanderer
        std::uint32_t leaf = 0;   // its leaf in the tree
    };
    struct Node {
        Vec3 min{0.0f};
        Vec3 max{0.0f};
        std::uint32_t first = 0;  // leaf: its entries in `order`; inner: the second child's node
        std::uint32_t count = 0;  // leaf: how many entries (0: an inner node, its first child next)
    };
    /// The segment a cast's centre travels, with what the slab tests need.
    struct Segment {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f};
        Vec3 inverse{0.0f};
        bool parallel[3] = {false, false, false};
        float length = 0.0f;
        float grow = 0.0f;
        Vec3 low{0.0f};  // the bounds of the grown segment
        Vec3 high{0.0f};
    };

    /// The nearest hit so far of one cast (its entry and distance; the hit is made from them at
    /// the end), and whether another hit lies at exactly its distance.
    struct Search {
        const Entry* nearest = nullptr;
        float distance = 0.0f;
        bool tied = false;
    };
    /// An entry near a fan, with what every ray of the fan shares.
    struct FanEntry {
        Vec3 low;  // its bounds grown by the cast's slack, from the fan's origin
        Vec3 high;
        std::uint32_t slot;
        std::int8_t counts;  // whether the cast sees it (filters, not started in touch); -1 not yet known
        bool local;          // localOrigin known
        Vec3 localOrigin;    // the fan's origin in a box's own frame
    };

    /// A fan's entry by the square of its bounds' distance from the fan's origin.
    struct FanOrder {
        float distanceSquared;
        std::uint32_t at;  // in `fan`
    };

    struct Tree {
        std::vector<std::uint32_t> order;  // its entries, leaf by leaf
        std::vector<Node> nodes;           // nodes[0] the root
    };

    void Rebuild(const std::vector<std::unique_ptr<PhysicsObject>>& objects);
    /// Builds the tree over tree.order[first, first + count); the entries learn their leaf.
    std::uint32_t Build(Tree& tree, std::uint32_t first, std::uint32_t count);
    void Refresh(Entry& entry);
    /// Computes the moved entries' shapes; those that left their leaf's bounds become wanderers.
    void Settle();
    static bool Touches(const Segment& segment, const Vec3& min, const Vec3& max);
    /// Touches for a box already grown by the segment's slack and moved by minus its origin.
    static bool TouchesFromOrigin(const Segment& segment, const Vec3& low, const Vec3& high);
    /// Sets how far the segment reaches (units), with its bounds.
    static void Reach(Segment& segment, float length);
    /// The segment of a cast, reaching a little beyond maxDistance.
    static Segment Aim(const Vec3& origin, float radius, const Vec3& direction, float maxDistance);
    /// Whether the cast sees the entry at all: the query's filters, and that its start sphere
    /// does not already touch it (`localOrigin` = the origin in a box's own frame).
    static bool Counts(const Entry& entry, const Vec3& origin, const Vec3& localOrigin, float radius, LayerMask mask,
                       QueryTriggers triggers);
    /// The tests of Bullet's walk for one candidate whose bounds touch the segment, in closed form
    /// and in the cheapest order; a nearer hit goes into `search` and shortens the segment.
    /// `counts` caches Counts (-1: not yet known).
    static void Consider(const Entry& entry, const Vec3& localOrigin, Segment& segment, float radius, float maxDistance,
                         LayerMask mask, QueryTriggers triggers, std::int8_t& counts, Search& search);
    /// The hit the search found, nothing when it found none.
    static std::optional<RaycastHit> Hit(const Search& search, const Segment& segment);
    /// The cast's origin in the entry's own frame (a box's; a sphere's is not used).
    static Vec3 LocalOrigin(const Entry& entry, const Vec3& origin) {
        return entry.shape.kind == WorldShape::Kind::Box ? entry.shape.Local(origin) : origin;
    }

    std::vector<Entry> entries;
    Tree resting;                          // every closed-form entry, as it stood at the last rebuild
    std::vector<std::uint32_t> wandering;  // the entries that moved out of their leaf since then
    std::vector<std::uint32_t> moved;      // entries moved since the last cast
    std::vector<std::uint32_t> open;       // shapes without closed form
    std::vector<std::uint32_t> stack;      // scratch of the tree walk
    std::vector<Segment> fanSegments;      // scratch of a fan: one per ray
    std::vector<FanEntry> fan;             // scratch of a fan: the entries near it (fanCount of them)
    std::vector<FanOrder> fanOrder;        // scratch of a fan: the entries, nearest first
    std::size_t fanCount = 0;
    std::vector<std::uint32_t> fanOpen;  // scratch of a fan: the shapes without closed form near it
    bool structureChanged = true;
};

}  // namespace starlane
