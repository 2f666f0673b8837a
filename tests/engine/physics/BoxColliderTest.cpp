// A wall made of box slabs with a surface face, as level files build corridors: a body pressed
// into it and pushed along it slides past the joints between slabs without being held back (a
// plain box's end face stops it dead at the first joint).
#include <gtest/gtest.h>

#include <optional>

#include "PhysicsTestWorld.h"
#include "engine/core/Math.h"

namespace starlane {
namespace {

struct SlabWall {
    const char* name;
    // Degrees about y of slab i (its inner face stays on the plane x = -20 at its middle).
    float turnDegrees;
    // The slowest forward speed the sliding body may reach (units/s; it cruises at 100).
    float slowestSpeed;
};

class SlidingAlongSlabs : public ::testing::TestWithParam<SlabWall> {};

TEST_P(SlidingAlongSlabs, KeepsItsSpeedPastTheJoints) {
    const SlabWall& wall = GetParam();
    PhysicsTestWorld t;
    // 40 slabs of 50 along z, 20 thick; the slabs alternate +-turnDegrees, so each joint is a
    // small ridge or hollow, as on a corridor that follows a curve.
    for (int i = 0; i < 40; ++i) {
        const float degrees = (i % 2 == 0 ? 1.0f : -1.0f) * wall.turnDegrees;
        GameObject& slab = t.Object("slab", Vec3(-30.0f, 0.0f, -100.0f + 50.0f * static_cast<float>(i) + 25.0f));
        slab.GetTransform().SetRotation(Math::Euler(0.0f, degrees, 0.0f));
        t.Box(slab, Vec3(20.0f, 60.0f, 50.2f)).SetSurfaceFace(Vec3(1.0f, 0.0f, 0.0f));
    }
    // A ship-like body: pushed forward by 100 on mass 1 with drag 1, and moved 1 unit into the
    // wall every step by its transform, as a ship steering into it does.
    GameObject& ship = t.Object("ship", Vec3(-17.0f, 0.0f, -50.0f));
    ship.AddComponent<BoxCollider>(Vec3(6.0f, 2.0f, 7.0f));
    Rigidbody& body = t.Body(ship);
    body.SetDrag(1.0f);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    float slowest = 1e9f;
    float deepest = 0.0f;
    for (int step = 0; step < 1000; ++step) {
        body.AddForce(Vec3(0.0f, 0.0f, 100.0f));
        Transform& transform = ship.GetTransform();
        transform.SetPosition(transform.Position() + Vec3(-1.0f, 0.0f, 0.0f));
        t.Steps(1);
        const Vec3 at = transform.Position();
        if (at.z > 200.0f && at.z < 1800.0f) {
            slowest = std::min(slowest, body.Velocity().z);
            deepest = std::max(deepest, -20.0f - (at.x - 3.0f));
        }
    }
    EXPECT_GE(slowest, wall.slowestSpeed) << wall.name;
    EXPECT_LT(deepest, 6.0f) << wall.name << ": the wall holds the body out";
    EXPECT_GT(ship.GetTransform().Position().z, 1800.0f) << wall.name;
}

INSTANTIATE_TEST_SUITE_P(BoxCollider, SlidingAlongSlabs,
                         ::testing::Values(SlabWall{"StraightSlabs", 0.0f, 95.0f}, SlabWall{"RidgedSlabs", 1.0f, 90.0f},
                                           SlabWall{"RidgedSlabsSlowly", 0.3f, 95.0f}),
                         CaseName());

}  // namespace
}  // namespace starlane
