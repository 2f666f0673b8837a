/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls by comparing the pairs that
 * touch in this step with the pairs remembered from earlier ones. Collect must run first: it
 * gathers the step's points per pair, stamps or creates the remembered entries and queues events.
 * Deliver then walks that queue and calls the hooks of each side. Events carry copies of their
 * entries, while the map of entries stays the truth about which contacts still exist; hooks can
 * shrink it through EndContactsOf, so Deliver checks it again before each enter or stay call.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace starlane {

namespace {

// Switched off, or its object (or a parent) is to be destroyed: it takes part in no new contact.
bool Leaving(const Collider& collider) {
    if (!collider.IsSimulated() || !collider.IsActiveAndEnabled()) return true;
    for (const Transform* at = &collider.GetTransform(); at; at = at->Parent()) {
        if (at->GetGameObject().IsDestroyRequested()) return true;
    }
    return false;
}

// The phase is 0 for enter, 1 for stay and any other value for exit; DeliverToSide derives it from
// Phase.
Hook HookFor(bool trigger, int phase) {
    if (trigger) return phase == 0 ? Hook::OnTriggerEnter : (phase == 1 ? Hook::OnTriggerStay : Hook::OnTriggerExit);
    return phase == 0 ? Hook::OnCollisionEnter : (phase == 1 ? Hook::OnCollisionStay : Hook::OnCollisionExit);
}

// Marks a pair of this step that takes part in no contact.
constexpr std::size_t SkippedTouch = ~std::size_t{0};

}  // namespace

// Expects a to have the smaller id, so a pair has one key whichever way round Bullet reports it:
// solid colliders 3 and 7 give 3 * 2^32 + 7. Because the kind is part of the key, a touching
// collider that becomes a trigger ends its solid contact and starts a trigger one instead of going
// on with a stay.
std::uint64_t ContactTracker::KeyOf(const Collider& a, const Collider& b, bool trigger) {
    // Ids stay below 2^31, so the top bit is free for the kind of contact.
    return (trigger ? (std::uint64_t{1} << 63) : 0) | (std::uint64_t{a.id} << 32) | std::uint64_t{b.id};
}

void ContactTracker::Collect(btDispatcher& dispatcher, float contactOffset) {
    // The new step number is the stamp that tells touched entries from ended ones in the last loop
    // of this method.
    ++step;
    events.clear();
    points.clear();
    touches.clear();
    rawPoints.clear();
    touchIndex.clear();

    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet keeps a manifold for a pair whose bounds overlap even when the shapes have no
        // contact point.
        if (count == 0) continue;
        const auto* record0 = static_cast<const PhysicsObject*>(manifold->getBody0()->getUserPointer());
        const auto* record1 = static_cast<const PhysicsObject*>(manifold->getBody1()->getUserPointer());
        if (!record0 || !record1) continue;
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Bullet also holds on to points whose surfaces have drawn slightly apart; past the
            // offset they no longer count as touching.
            if (point.getDistance() > contactOffset) continue;
            Collider* collider0 = record0->ColliderAt(point.m_index0);
            Collider* collider1 = record1->ColliderAt(point.m_index1);
            if (!collider0 || !collider1 || collider0 == collider1) continue;
            // Everything below is told from the view of the smaller id. When Bullet has the pair
            // the other way round, the records and the normal have to be swapped along with the
            // colliders.
            const bool swapped = collider1->id < collider0->id;
            Collider* a = swapped ? collider1 : collider0;
            Collider* b = swapped ? collider0 : collider1;
            const PhysicsObject& recordA = swapped ? *record1 : *record0;
            const PhysicsObject& recordB = swapped ? *record0 : *record1;
            const bool trigger = a->IsTrigger() || b->IsTrigger();
            const std::uint64_t key = KeyOf(*a, *b, trigger);
            // One pair can show up in many points and in several manifolds, so each point looks
            // its pair up by key; the insertion below keeps the index sorted for this search.
            auto at = std::lower_bound(touchIndex.begin(), touchIndex.end(), key,
                                       [](const std::pair<std::uint64_t, std::size_t>& entry, std::uint64_t wanted) {
                                           return entry.first < wanted;
                                       });
            if (at == touchIndex.end() || at->first != key) {
                // The size is read before the push further down, so it is the place the new touch
                // will take.
                at = touchIndex.insert(at, {key, touches.size()});
                // A pair skipped here leaves its entry without this step's stamp, so a contact it
                // had before ends with an exit below. The marker saves asking again for the pair's
                // other points.
                if (Leaving(*a) || Leaving(*b)) {
                    at->second = SkippedTouch;
                    continue;
                }
                touches.push_back({key, a, b, trigger, recordB.velocityBeforeStep - recordA.velocityBeforeStep, 0, 0});
            }
            if (trigger || at->second == SkippedTouch) continue;
            // Bullet's normal points from body 1 toward body 0.
            const Vec3 normal = FromBullet(point.m_normalWorldOnB);
            ContactPoint contact;
            contact.point = (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            contact.normal = swapped ? -normal : normal;
            contact.separation = point.getDistance();
            rawPoints.push_back({at->second, contact});
            ++touches[at->second].pointCount;
        }
    }

    // Each touch's points side by side, in the order they were found.
    std::size_t next = 0;
    // Turns the counts into ranges: touches with 2 and 3 points start at 0 and 2, and five points
    // are needed in all. Each count then restarts at 0 to serve as the write position of the next
    // loop, which brings it back to its old value.
    for (Touch& touch : touches) {
        touch.firstPoint = next;
        next += touch.pointCount;
        touch.pointCount = 0;
    }
    points.resize(next);
    for (const RawPoint& raw : rawPoints) {
        Touch& touch = touches[raw.touch];
        points[touch.firstPoint + touch.pointCount++] = raw.point;
    }

    for (const Touch& touch : touches) {
        // A key that was not in the map is an enter, a known one a stay. The contact counts of
        // both colliders change only when an entry is added or erased.
        auto [at, added] = entries.try_emplace(touch.key);
        Entry& entry = at->second;
        if (added) {
            entry.a = touch.a;
            entry.b = touch.b;
            entry.trigger = touch.trigger;
            ++touch.a->contactCount;
            ++touch.b->contactCount;
        }
        entry.lastStep = step;
        entry.relativeVelocity = touch.relativeVelocity;
        events.push_back({added ? Phase::Enter : Phase::Stay, touch.key, entry, touch.firstPoint, touch.pointCount});
    }
    // Entries without this step's stamp have stopped touching. They leave the map before any hook
    // runs, so the exit event's own copy is what remains of the contact, including which sides
    // were told of its start.
    for (auto at = entries.begin(); at != entries.end();) {
        if (at->second.lastStep == step) {
            ++at;
            continue;
        }
        events.push_back({Phase::Exit, at->first, at->second, 0, 0});
        --at->second.a->contactCount;
        --at->second.b->contactCount;
        at = entries.erase(at);
    }
}

void ContactTracker::Deliver() {
    // By index, on a copy of each event: hooks never add events, but may end contacts.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event event = events[i];
        if (event.phase == Phase::Exit) {
            // A side whose enter was not delivered gets no exit, so hooks see the two in pairs.
            if (event.entry.toldA) DeliverToSide(event, *event.entry.a, *event.entry.b, true);
            if (event.entry.toldB) DeliverToSide(event, *event.entry.b, *event.entry.a, false);
            continue;
        }
        // An earlier hook of this same pass may have ended the contact.
        if (!StillCurrent(event)) continue;
        // Marked before the call: if this side's enter hook ends the contact by switching the
        // other collider off, EndContactsOf finds the mark and sends the matching exit.
        if (event.phase == Phase::Enter) MarkTold(event, true);
        DeliverToSide(event, *event.entry.a, *event.entry.b, true);
        // The first side's hooks may have ended the contact. The second side then hears nothing,
        // as its mark is still unset.
        if (!StillCurrent(event)) continue;
        if (event.phase == Phase::Enter) MarkTold(event, false);
        DeliverToSide(event, *event.entry.b, *event.entry.a, false);
    }
}

void ContactTracker::MarkTold(const Event& event, bool sideA) {
    // Writes to the live entry, not to the event's copy, since later exits are made from the
    // entry. The entry must exist, which Deliver has just checked.
    Entry& entry = entries.find(event.key)->second;
    (sideA ? entry.toldA : entry.toldB) = true;
}

void ContactTracker::EndContactsOf(Collider& collider) {
    if (collider.contactCount == 0) return;
    // All entries are taken out before the first hook runs, because a hook may come back into this
    // method and change the map during the walk.
    std::vector<Event> ended;
    for (auto at = entries.begin(); at != entries.end();) {
        Entry& entry = at->second;
        if (entry.a != &collider && entry.b != &collider) {
            ++at;
            continue;
        }
        ended.push_back({Phase::Exit, at->first, entry, 0, 0});
        --entry.a->contactCount;
        --entry.b->contactCount;
        at = entries.erase(at);
    }
    for (const Event& event : ended) {
        // The leaving collider gets no call of its own; if it is b, the side to tell is a, and the
        // other way round.
        const bool otherIsA = event.entry.a != &collider;
        if (!(otherIsA ? event.entry.toldA : event.entry.toldB)) continue;
        Collider& other = otherIsA ? *event.entry.a : *event.entry.b;
        DeliverToSide(event, other, collider, otherIsA);
    }
}

bool ContactTracker::StillCurrent(const Event& event) const {
    auto at = entries.find(event.key);
    return at != entries.end() && at->second.a == event.entry.a && at->second.b == event.entry.b;
}

void ContactTracker::DeliverToSide(const Event& event, Collider& receiver, Collider& other, bool receiverIsA) {
    if (Leaving(receiver)) return;  // switched off or going: no further events
    const int phase = event.phase == Phase::Enter ? 0 : (event.phase == Phase::Stay ? 1 : 2);
    const Hook hook = HookFor(event.entry.trigger, phase);
    GameObject& object = receiver.GetGameObject();
    Rigidbody* body = receiver.AttachedRigidbody();
    GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
    // With the body on the collider's own object, its components would otherwise get the same call
    // twice.
    if (bodyObject == &object) bodyObject = nullptr;
    if (!HasHook(object.Hooks(), hook) && !(bodyObject && HasHook(bodyObject->Hooks(), hook))) return;

    Collision collision;
    if (!event.entry.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        collision.gameObject = &other.GetGameObject();
        collision.thisCollider = &receiver;
        // The stored value is b minus a, which is already other minus this when the receiver is a.
        collision.relativeVelocity = receiverIsA ? event.entry.relativeVelocity : -event.entry.relativeVelocity;
        if (event.phase != Phase::Exit && event.pointCount > 0) {
            std::span<const ContactPoint> seen(points.data() + event.firstPoint, event.pointCount);
            // The stored normals point toward a, so b gets a turned copy. An exit set off from
            // inside a hook does not reach this block and leaves the copy as it is.
            if (!receiverIsA) {
                flipped.assign(seen.begin(), seen.end());
                for (ContactPoint& contact : flipped) contact.normal = -contact.normal;
                seen = std::span<const ContactPoint>(flipped);
            }
            // Two normals (1,0,0) and (0,1,0) sum to (1,1,0) and give about (0.71,0.71,0).
            Vec3 sum(0.0f);
            for (const ContactPoint& contact : seen) sum += contact.normal;
            collision.normal = Math::Normalized(sum);
            collision.contacts = seen;
        }
    }

    auto call = [&](Component& component) {
        // Earlier hooks may have switched this side off or ended the contact.
        if (!component.IsActiveAndEnabled() || Leaving(receiver)) return;
        // Exits are exempt, since their entry is already gone from the map.
        if (event.phase != Phase::Exit && !StillCurrent(event)) return;
        switch (hook) {
            case Hook::OnTriggerEnter:
                component.OnTriggerEnter(other);
                break;
            case Hook::OnTriggerStay:
                component.OnTriggerStay(other);
                break;
            case Hook::OnTriggerExit:
                component.OnTriggerExit(other);
                break;
            case Hook::OnCollisionEnter:
                component.OnCollisionEnter(collision);
                break;
            case Hook::OnCollisionStay:
                component.OnCollisionStay(collision);
                break;
            case Hook::OnCollisionExit:
                component.OnCollisionExit(collision);
                break;
            default:
                break;
        }
    };
    object.ForEachWithHook(hook, call);
    if (bodyObject) bodyObject->ForEachWithHook(hook, call);
}

}  // namespace starlane
