// Internal to engine/physics; promises nothing to other modules.
//
// Keeps the contacts between pairs of colliders from one physics step to the next and turns the
// differences into enter, stay and exit hooks.
//
// After each step Collect() reads Bullet's contact manifolds; Deliver() then calls the hooks.
// Hooks may switch colliders off, which calls EndContactsOf() at once: the collider's contacts
// are dropped, their other sides get exit hooks, and events already queued for those contacts
// are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace starlane {

class Collider;

class ContactTracker {
public:
    /// Reads the touching pairs of this step from Bullet and queues their events.
    void Collect(btDispatcher& dispatcher, float contactOffset);
    /// Calls the queued hooks in order.
    void Deliver();
    /// Ends every contact of a collider that leaves the simulation; the other sides get exit.
    void EndContactsOf(Collider& collider);
    /// Contacts being tracked (for tests).
    std::size_t Count() const { return entries.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Entry {
        Collider* a = nullptr;  // the collider with the smaller id
        Collider* b = nullptr;
        bool trigger = false;
        bool toldA = false;  // the side has had its enter (only then does it get an exit)
        bool toldB = false;
        std::uint64_t lastStep = 0;
        Vec3 relativeVelocity{0.0f};  // b's velocity minus a's
    };
    struct Event {
        Phase phase;
        std::uint64_t key;
        Entry entry;
        std::size_t firstPoint = 0;  // in points, normals toward a
        std::size_t pointCount = 0;
    };
    // A touching pair of this step, gathered from the manifolds.
    struct Touch {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        Vec3 relativeVelocity;
        std::size_t pointCount;
        std::size_t firstPoint;
    };
    struct RawPoint {
        std::size_t touch;
        ContactPoint point;
    };

    static std::uint64_t KeyOf(const Collider& a, const Collider& b, bool trigger);
    // Calls one side's hooks; `receiver` gets the event about `other`.
    void DeliverToSide(const Event& event, Collider& receiver, Collider& other, bool receiverIsA);
    bool StillCurrent(const Event& event) const;
    // Records that a side is being told of a contact's start.
    void MarkTold(const Event& event, bool sideA);
    void Drop(std::unordered_map<std::uint64_t, Entry>::iterator at);

    std::unordered_map<std::uint64_t, Entry> entries;
    std::uint64_t step = 0;
    std::vector<Event> events;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> flipped;  // scratch: b's view of the points
    std::vector<Touch> touches;         // scratch of Collect
    std::vector<RawPoint> rawPoints;    // scratch of Collect
    // Scratch of Collect: (pair key, index into touches) sorted by key, so a step allocates
    // nothing once the vector has grown.
    std::vector<std::pair<std::uint64_t, std::size_t>> touchIndex;
};

}  // namespace starlane
