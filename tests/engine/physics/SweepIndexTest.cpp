// Sphere casts answered from the world's shape index give exactly what Bullet's walk gives.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestWorld.h"

namespace starlane {
namespace {

// Stricter than ==: 0.0 and -0.0 count as different. The index has to reproduce the walk's numbers
// exactly, so no tolerance is allowed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// Two answers to one cast; a failure names what differs.
::testing::AssertionResult SameHit(const std::optional<RaycastHit>& indexed, const std::optional<RaycastHit>& walked) {
    // Exactly one side holds a hit here, and the conditional takes the name from that side, so the
    // empty optional is never dereferenced.
    if (indexed.has_value() != walked.has_value())
        return ::testing::AssertionFailure() << (walked ? "the index missed " + walked->collider->Name()
                                                        : "the index found " + indexed->collider->Name());
    // Presence is equal by now, so an empty indexed answer means both casts missed.
    if (!indexed) return ::testing::AssertionSuccess();
    if (indexed->collider != walked->collider)
        return ::testing::AssertionFailure()
               << "index hit " << indexed->collider->Name() << ", Bullet's walk " << walked->collider->Name();
    // Only the distances are printed. If they read the same, the point, the normal or the last
    // digits of the distance differ.
    if (!SameBits(indexed->distance, walked->distance) || !SameBits(indexed->point, walked->point) ||
        !SameBits(indexed->normal, walked->normal))
        return ::testing::AssertionFailure()
               << "same collider, other numbers: distance " << indexed->distance << " vs " << walked->distance;
    return ::testing::AssertionSuccess();
}

std::optional<RaycastHit> Walked(PhysicsWorld& physics, const Vec3& origin, float radius, const Vec3& direction,
                                 float length, LayerMask mask = AllLayers,
                                 QueryTriggers triggers = QueryTriggers::Collide) {
    // The switch belongs to the world, so it must be turned back on before returning. Left off,
    // later casts would compare the walk with itself. It is set to true, not to its earlier value,
    // so callers are expected to run with the index on.
    physics.SetUsesSweepIndex(false);
    std::optional<RaycastHit> walked = physics.SphereCast(origin, radius, direction, length, mask, triggers);
    physics.SetUsesSweepIndex(true);
    return walked;
}

// The cast both ways.
::testing::AssertionResult SameCast(PhysicsWorld& physics, const Vec3& origin, float radius, const Vec3& direction,
                                    float length, LayerMask mask, QueryTriggers triggers) {
    // The count checks in the tests below expect a call of this to raise IndexedCasts by one at
    // most: the indexed cast may count, the walked one does not.
    const std::optional<RaycastHit> indexed = physics.SphereCast(origin, radius, direction, length, mask, triggers);
    return SameHit(indexed, Walked(physics, origin, radius, direction, length, mask, triggers));
}

// A fan of casts from one origin against each ray walked alone; returns how many rays disagreed.
int CompareFan(PhysicsWorld& physics, const Vec3& origin, float radius, const std::vector<Vec3>& directions,
               float length, LayerMask mask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide) {
    // One slot per direction; slot i holds the answer for ray i.
    std::vector<std::optional<RaycastHit>> hits(directions.size());
    physics.SphereCastFan(origin, radius, directions, length, hits, mask, triggers);
    int failures = 0;
    for (std::size_t ray = 0; ray < directions.size(); ++ray) {
        ::testing::AssertionResult same =
            SameHit(hits[ray], Walked(physics, origin, radius, directions[ray], length, mask, triggers));
        if (!same) {
            ++failures;
            // Nonfatal, so every ray that disagrees is reported and the caller still gets the full
            // count.
            ADD_FAILURE() << "ray " << ray << " of the fan: " << same.message();
        }
    }
    return failures;
}

// A field of boxes and balls, turned, scaled, nested, on two layers, some of them triggers; a few
// bodies and a capsule among them.
struct Field {
    // Declared first, so the world exists before the constructor fills it and is destroyed after
    // the other members.
    PhysicsTestWorld t;
    // One generator feeds the layout, the moves and the casts, so an extra draw anywhere changes
    // everything drawn after it.
    Random random{7};
    // Entry i is the object named "rest" plus i. Change() sets an entry to null when it destroys
    // the object, so the indices stay put.
    std::vector<GameObject*> resting;
    std::vector<Rigidbody*> bodies;
    // Counted by Compare() only; CompareFans() leaves it alone.
    int hits = 0;

    Vec3 Anywhere() {
        return Vec3(random.Range(-40.0f, 40.0f), random.Range(-15.0f, 15.0f), random.Range(0.0f, 200.0f));
    }

    Field() {
        GameObject& parent = t.Object("parent", Vec3(0, 2, 0));
        // The scale is uneven, so nested objects, which are also turned, inherit a different
        // stretch along each axis.
        parent.GetTransform().SetLocalScale(Vec3(1.5f, 1.0f, 0.5f));
        for (int i = 0; i < 160; ++i) {
            // The tests on i use 2, 3, 5 and 7, which share no factor, so shape, layer, nesting
            // and trigger mix freely. For example, 0 is a nested trigger box on layer 4 and 15 is
            // a nested trigger ball on layer 4.
            const bool nested = i % 5 == 0;
            GameObject& object =
                t.Object("rest" + std::to_string(i), Anywhere(), nested ? &parent.GetTransform() : nullptr);
            object.GetTransform().SetRotation(
                Math::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0.0f));
            object.SetLayer(i % 3 == 0 ? 4 : 0);
            if (i % 2 == 0) {
                t.Box(object, Vec3(random.Range(0.5f, 30.0f), random.Range(0.5f, 8.0f), random.Range(0.5f, 40.0f)),
                      i % 7 == 0);
            } else {
                t.Sphere(object, random.Range(0.3f, 6.0f), i % 7 == 1);
            }
            resting.push_back(&object);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& ship = t.Object("ship" + std::to_string(i), Anywhere());
            t.Box(ship, Vec3(6, 3, 10));
            Rigidbody& body = t.Body(ship);
            body.SetVelocity(random.InsideUnitSphere() * 200.0f);
            bodies.push_back(&body);
            // A trigger hung under a moving body, so its collider has to follow the ship both when
            // it flies and when it is teleported.
            GameObject& aura =
                t.Object("aura" + std::to_string(i), ship.GetTransform().Position(), &ship.GetTransform());
            t.Sphere(aura, 3.0f, true);
        }
        // The index has no closed form for a capsule, so casts that pass near this one exercise
        // the fallback to the walk inside the crowded field.
        t.world.CreateObject("missile").AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::Z);
    }

    // Casts from inside the field in every direction; returns how many disagreed.
    int Compare(int casts) {
        int failures = 0;
        for (int i = 0; i < casts; ++i) {
            // The volume is 80 by 30 by 200, with a diagonal of about 217, so a cast of 250 can
            // cross all of it from any origin.
            const Vec3 origin = Anywhere();
            const Vec3 direction = random.OnUnitSphere();
            // Radius, mask and trigger handling repeat every 12 casts. The large radius always
            // goes with Collide, since a multiple of four is even.
            const float radius = i % 4 == 0 ? 2.0f : 0.5f;
            const LayerMask mask = i % 3 == 0 ? LayerBit(4) : AllLayers;
            const QueryTriggers triggers = i % 2 == 0 ? QueryTriggers::Collide : QueryTriggers::Ignore;
            ::testing::AssertionResult same = SameCast(t.physics, origin, radius, direction, 250.0f, mask, triggers);
            // A second cast through the index, made only to count hits, so each pass of the loop
            // can raise IndexedCasts by two.
            if (t.physics.SphereCast(origin, radius, direction, 250.0f, mask, triggers)) ++hits;
            if (!same) {
                ++failures;
                ADD_FAILURE() << "cast " << i << ": " << same.message();
            }
        }
        return failures;
    }

    // Fans of rays of any length spread around a direction, as a sensor casts them; returns how
    // many rays disagreed with the same ray walked alone.
    int CompareFans(int fans) {
        int failures = 0;
        for (int i = 0; i < fans; ++i) {
            const Vec3 origin = Anywhere();
            const Vec3 ahead = random.OnUnitSphere();
            // An offset of up to 0.6 keeps rays within about 37 degrees of ahead. One of up to 2
            // is longer than ahead itself, so some rays can point backwards.
            const float spread = i % 2 == 0 ? 0.6f : 2.0f;
            std::vector<Vec3> directions;
            for (int ray = 0; ray < 3 + i % 8; ++ray) {
                // The scaling leaves directions far from unit length on purpose: reach is set by
                // the length argument, and fan and single cast must treat such vectors alike.
                directions.push_back((ahead + random.InsideUnitSphere() * spread) * random.Range(0.5f, 250.0f));
            }
            const float radius = i % 4 == 0 ? 2.0f : 0.5f;
            const LayerMask mask = i % 3 == 0 ? LayerBit(4) : AllLayers;
            const QueryTriggers triggers = i % 2 == 0 ? QueryTriggers::Collide : QueryTriggers::Ignore;
            failures += CompareFan(t.physics, origin, radius, directions, i % 5 == 0 ? 60.0f : 250.0f, mask, triggers);
        }
        return failures;
    }

    // Resting colliders moved and turned through their transforms, and bodies teleported.
    void Move(int round) {
        // Each round takes the indices that leave its own remainder by 6, so six rounds visit
        // every resting object once.
        for (int i = round; i < 160; i += 6) {
            GameObject* moved = resting[static_cast<std::size_t>(i)];
            // Change() has already destroyed some of these: 2 goes in round 0 and comes up here in
            // round 2.
            if (!moved) continue;
            moved->GetTransform().SetPosition(Anywhere());
            moved->GetTransform().Rotate(Vec3(0, 30, 10));
        }
        for (Rigidbody* body : bodies) body->GetTransform().SetPosition(Anywhere());
    }

    // One switched off, one destroyed, one made; then a step.
    void Change(int round) {
        // Rounds 0 to 5 switch off 1, 4, 7, 10, 13, 16 and destroy 2, 5, 8, 11, 14, 17. The two
        // sets never meet, so neither line finds a null entry.
        resting[static_cast<std::size_t>(round * 3 + 1)]->SetActive(false);
        // A reference to the slot, so that setting it to null below changes the vector and Move()
        // can skip the entry.
        GameObject*& gone = resting[static_cast<std::size_t>(round * 3 + 2)];
        t.world.Destroy(*gone);
        gone = nullptr;
        t.Sphere(t.Object("new" + std::to_string(round), Anywhere()), 2.0f);
        t.Steps(1);
    }

    // Six rounds of `compare(count)` (it returns how many disagreed): before the moves, after
    // them, after the changes; then the bodies fly on.
    template <class Compare>
    void Rounds(Compare compare, int first, int then) {
        for (int round = 0; round < 6; ++round) {
            EXPECT_EQ(compare(first), 0) << "round " << round;
            // No step runs between the moves and the next comparison, so casts must pick up new
            // transforms by themselves.
            Move(round);
            EXPECT_EQ(compare(then), 0) << "after the moves of round " << round;
            Change(round);
            EXPECT_EQ(compare(then), 0) << "after the changes of round " << round;
            // Here the bodies move by simulation instead of through their transforms, and the
            // first comparison of the next round checks that the index followed.
            t.Steps(2);
        }
    }
};

TEST(SweepIndex, AnswersAsBulletsWalkWhileThingsMoveComeAndGo) {
    Field field;
    // Each round compares 300 + 100 + 100 casts, 3000 over the six rounds, and hits can grow by
    // one for each.
    field.Rounds([&field](int casts) { return field.Compare(casts); }, 300, 100);
    EXPECT_GT(field.t.physics.IndexedCasts(), 2000u) << "most casts are answered by the index";
    EXPECT_GT(field.hits, 1000) << "about half the casts hit something";
}

TEST(SweepIndex, AFanAnswersAsEachRayAloneWhileThingsMoveComeAndGo) {
    Field field;
    // Fans hold 3 to 10 rays, so 60 fans make 382 rays and 20 make 122. Six rounds come to 3756
    // rays, and IndexedCasts counts rays, not fans.
    field.Rounds([&field](int fans) { return field.CompareFans(fans); }, 60, 20);
    EXPECT_GT(field.t.physics.IndexedCasts(), 2000u) << "most rays are answered by the index";
}

// The distance is the wall's centre less half its depth and the radius: 50 - 1 - 0.5 = 48.5, then
// 118.5 after the move, then 120 - 5 - 0.5 = 114.5 once it is 10 deep. No step runs in between.
TEST(SweepIndex, SeesAWallMovedSinceTheLastCast) {
    PhysicsTestWorld t;
    GameObject& wall = t.Object("wall", Vec3(0, 0, 50));
    t.Box(wall, Vec3(20, 20, 2));
    std::optional<RaycastHit> first = t.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), 250.0f);
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->distance, 48.5f);
    wall.GetTransform().SetPosition(Vec3(0, 0, 120));
    std::optional<RaycastHit> moved = t.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), 250.0f);
    ASSERT_TRUE(moved);
    EXPECT_FLOAT_EQ(moved->distance, 118.5f);
    wall.GetTransform().SetLocalScale(Vec3(1, 1, 5));  // the box is rebuilt: 10 units deep
    std::optional<RaycastHit> grown = t.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), 250.0f);
    ASSERT_TRUE(grown);
    EXPECT_FLOAT_EQ(grown->distance, 114.5f);
    // All three answers must come from the index; a fallback to the walk would give the right
    // distances without testing it.
    EXPECT_EQ(t.physics.IndexedCasts(), 3u);
}

TEST(SweepIndex, LeavesTiesAndShapesWithoutClosedFormToBulletsWalk) {
    // Two slabs side by side: a cast along their joint meets both at the same distance, and the
    // walk's order decides which is reported.
    PhysicsTestWorld t;
    // The slabs span x from -2 to 0 and from 0 to 2. A cast along x = 0 meets both after 30 - 1 -
    // 0.5 = 28.5. The counter is never reset, so an unchanged value below means the walk answered.
    t.Box(t.Object("left", Vec3(-1, 0, 30)), Vec3(2, 2, 2));
    t.Box(t.Object("right", Vec3(1, 0, 30)), Vec3(2, 2, 2));
    EXPECT_TRUE(SameCast(t.physics, Vec3(0), 0.5f, Vec3(0, 0, 1), 100.0f, AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(t.physics.IndexedCasts(), 0u) << "a tie";
    // At x = -1 the right slab is 1 away from the path, more than the radius of 0.5, so only the
    // left one can be hit.
    EXPECT_TRUE(SameCast(t.physics, Vec3(-1, 0, 0), 0.5f, Vec3(0, 0, 1), 100.0f, AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(t.physics.IndexedCasts(), 1u) << "one nearest";
    GameObject& missile = t.Object("missile", Vec3(-1, 0, 20));
    missile.AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::Z);
    EXPECT_TRUE(SameCast(t.physics, Vec3(-1, 0, 0), 0.5f, Vec3(0, 0, 1), 100.0f, AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(t.physics.IndexedCasts(), 1u) << "a capsule on the way";
    // The capsule stands in front of the left slab, so reporting the slab would be wrong. This
    // cast is walked as well, which is why the count below is 2 and not 3.
    std::optional<RaycastHit> hit = t.physics.SphereCast(Vec3(-1, 0, 0), 0.5f, Vec3(0, 0, 1), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "missile");
    // Nothing lies on this path, so a miss also counts as answered by the index.
    EXPECT_TRUE(SameCast(t.physics, Vec3(30, 0, 0), 0.5f, Vec3(0, 0, 1), 100.0f, AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(t.physics.IndexedCasts(), 2u) << "the capsule is far from this one";
}

TEST(SweepIndex, AFanLeavesToBulletsWalkOnlyTheRaysWithATieOrAShapeWithoutClosedForm) {
    // The slabs of the tie test and a capsule to one side: of five rays, one runs along the
    // joint, one passes the capsule, three meet one slab or nothing.
    PhysicsTestWorld t;
    t.Box(t.Object("left", Vec3(-1, 0, 30)), Vec3(2, 2, 2));
    t.Box(t.Object("right", Vec3(1, 0, 30)), Vec3(2, 2, 2));
    t.Object("missile", Vec3(-12, 0, 20)).AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::Z);
    const Vec3 origin(0, 0, 0);
    // Apart from the first and last, the directions are points to aim at, not unit vectors. Rays 2
    // and 3 reach the slabs about 1.4 to either side of the joint, clear of the other slab.
    const std::vector<Vec3> directions = {Vec3(0, 0, 1), Vec3(-12, 0, 20), Vec3(-1.5f, 0, 30), Vec3(1.5f, 0, 30),
                                          Vec3(0, 1, 0)};
    EXPECT_EQ(CompareFan(t.physics, origin, 0.5f, directions, 100.0f), 0);
    EXPECT_EQ(t.physics.IndexedCasts(), 3u) << "the tie and the capsule's ray are walked";
    // CompareFan() gives back only a count, so the fan is cast again to see the hits. This must
    // follow the IndexedCasts check, as it raises the counter again.
    std::vector<std::optional<RaycastHit>> hits(directions.size());
    t.physics.SphereCastFan(origin, 0.5f, directions, 100.0f, hits);
    // Ray 0 is left out: it is the tie, where the walk's order picks the slab.
    ASSERT_TRUE(hits[1] && hits[2] && hits[3]);
    EXPECT_EQ(hits[1]->collider->Name(), "missile");
    EXPECT_EQ(hits[2]->collider->Name(), "left");
    EXPECT_EQ(hits[3]->collider->Name(), "right");
    EXPECT_FALSE(hits[4]);
}

}  // namespace
}  // namespace starlane
