/*
 * Checks that colliders sit where their transforms, scales and centres put them, and that queries,
 * collisions and body movement agree on that place. A test builds its scene in a fresh
 * PhysicsTestWorld, changes transforms, components or flags, and compares raycasts, overlaps,
 * resting heights or logged hooks with numbers worked out from the geometry. Queries are often
 * made straight after a change with no step in between, so the physics side has to catch up before
 * it answers. A step lasts 0.02 s, so a body at speed 10 covers 0.2 units in one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestWorld.h"

namespace starlane {
namespace {

// Compares component by component, so the tolerance bounds the error on an axis and not the length
// of the difference.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A unit square in the local x-z plane (y = 0), two triangles.
std::shared_ptr<const TriangleMesh> Square(float half) {
    // Both triangles wind the same way, and the cross product of their edges points down the y
    // axis. The ray tests on the mesh floor still expect an upward normal from above, so the
    // reported normal follows the side the ray comes from and not the winding.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {Vec3(-half, 0, -half), Vec3(half, 0, -half), Vec3(half, 0, half), Vec3(-half, 0, half)};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// ---- Shapes: the nearest point, which queries and explosions use -------------------------------

enum class ShapeKind { Box, Sphere, CapsuleY, CapsuleX, Mesh };

// One row of the table: an object placed, turned and scaled, a collider on it, and a query point
// with its nearest point, both in world space. The mesh rows get no use out of center, since the
// test passes none to the MeshCollider, so it stays zero there.
struct ClosestCase {
    const char* name;
    ShapeKind shape;
    Vec3 position;  // of the object
    Vec3 eulerDegrees;
    Vec3 scale;
    Vec3 center;  // of the collider
    Vec3 query;
    Vec3 expected;
};

class ClosestPoint : public ::testing::TestWithParam<ClosestCase> {};

// The nearest point and Bullet's shape must agree: a ray from outside toward the nearest point
// meets the collider right there (Bullet's quick ray test against round shapes is good to a few
// millimetres).
TEST_P(ClosestPoint, FollowsPlacementScaleAndCentre) {
    // The collider sizes are fixed here, and a row gives just the placement: the box has half
    // sizes 1, 2 and 3, the sphere radius 1, the capsules radius 1 and full height 6 with the caps
    // included. Rotation and scale are set before the collider is added, so this covers placement
    // at creation; changes made later have tests of their own below.
    const ClosestCase& c = GetParam();
    PhysicsTestWorld t;
    GameObject& object = t.Object("shape", c.position);
    object.GetTransform().SetEulerAngles(c.eulerDegrees);
    object.GetTransform().SetLocalScale(c.scale);
    Collider* collider = nullptr;
    switch (c.shape) {
        case ShapeKind::Box:
            collider = &object.AddComponent<BoxCollider>(Vec3(2, 4, 6), c.center);
            break;
        case ShapeKind::Sphere:
            collider = &object.AddComponent<SphereCollider>(1.0f, c.center);
            break;
        case ShapeKind::CapsuleY:
            collider = &object.AddComponent<CapsuleCollider>(1.0f, 6.0f, Axis::Y, c.center);
            break;
        case ShapeKind::CapsuleX:
            collider = &object.AddComponent<CapsuleCollider>(1.0f, 6.0f, Axis::X, c.center);
            break;
        case ShapeKind::Mesh: {
            MeshCollider& mesh = object.AddComponent<MeshCollider>();
            mesh.SetMesh(Square(1.0f));
            collider = &mesh;
            break;
        }
    }
    ExpectNear(collider->ClosestPoint(c.query), c.expected, 1e-4f, c.name);
    // A point inside is its own nearest point, which leaves a direction of length zero and no ray
    // to cast. The comparison is exact, so an inside row must repeat the query's numbers as its
    // expected point.
    if (c.query == c.expected) return;  // inside
    // The direction goes in at its full length, not normalised. For BoxFace it is (-4, 0, 0) and
    // the hit is expected at distance 4, so distances are in world units and not in multiples of
    // the direction.
    std::optional<RaycastHit> hit = t.physics.Raycast(c.query, c.expected - c.query);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider, collider);
    EXPECT_NEAR(hit->distance, glm::length(c.expected - c.query), 5e-3f) << c.name;
    ExpectNear(hit->point, c.expected, 5e-3f, c.name);
}

// In BoxScaledWithCentre the centre is scaled too: 10 + 2 * 1 puts the box's middle at x = 12, and
// its half size 1 * 2 puts the face at 14. SphereLargestScale takes the largest of 1, 3 and 2: the
// z scale alone would give a radius of 2 along the query, but 3 is expected. MeshScaledEdge
// stretches the square to x = 3 and asks from beyond it, so the nearest point lies on the edge and
// not straight under the query.
INSTANTIATE_TEST_SUITE_P(Table, ClosestPoint,
                         ::testing::Values(ClosestCase{"BoxFace", ShapeKind::Box, Vec3(0), Vec3(0), Vec3(1), Vec3(0),
                                                       Vec3(5, 0, 0), Vec3(1, 0, 0)},
                                           ClosestCase{"BoxCorner", ShapeKind::Box, Vec3(0), Vec3(0), Vec3(1), Vec3(0),
                                                       Vec3(5, 5, 5), Vec3(1, 2, 3)},
                                           ClosestCase{"BoxInside", ShapeKind::Box, Vec3(0), Vec3(0), Vec3(1), Vec3(0),
                                                       Vec3(0.5f, 1, 2), Vec3(0.5f, 1, 2)},
                                           // Turned 90 degrees about y, the box's 6-unit side lies along x.
                                           ClosestCase{"BoxTurned", ShapeKind::Box, Vec3(0), Vec3(0, 90, 0), Vec3(1),
                                                       Vec3(0), Vec3(10, 0, 0), Vec3(3, 0, 0)},
                                           ClosestCase{"BoxScaledWithCentre", ShapeKind::Box, Vec3(10, 0, 0), Vec3(0),
                                                       Vec3(2, 1, 1), Vec3(1, 0, 0), Vec3(20, 0, 0), Vec3(14, 0, 0)},
                                           ClosestCase{"SphereLargestScale", ShapeKind::Sphere, Vec3(0, 5, 0), Vec3(0),
                                                       Vec3(1, 3, 2), Vec3(0), Vec3(0, 5, 10), Vec3(0, 5, 3)},
                                           ClosestCase{"SphereInside", ShapeKind::Sphere, Vec3(0), Vec3(0), Vec3(1),
                                                       Vec3(0), Vec3(0.2f, 0, 0), Vec3(0.2f, 0, 0)},
                                           // Height 6 with radius 1: the core runs from y = -2 to 2.
                                           ClosestCase{"CapsuleSide", ShapeKind::CapsuleY, Vec3(0), Vec3(0), Vec3(1),
                                                       Vec3(0), Vec3(5, 1, 0), Vec3(1, 1, 0)},
                                           ClosestCase{"CapsuleCap", ShapeKind::CapsuleY, Vec3(0), Vec3(0), Vec3(1),
                                                       Vec3(0), Vec3(0, 10, 0), Vec3(0, 3, 0)},
                                           ClosestCase{"CapsuleAlongX", ShapeKind::CapsuleX, Vec3(0), Vec3(0), Vec3(1),
                                                       Vec3(0), Vec3(10, 0, 0), Vec3(3, 0, 0)},
                                           ClosestCase{"MeshAbove", ShapeKind::Mesh, Vec3(0, 2, 0), Vec3(0), Vec3(1),
                                                       Vec3(0), Vec3(0.5f, 7, 0.5f), Vec3(0.5f, 2, 0.5f)},
                                           ClosestCase{"MeshScaledEdge", ShapeKind::Mesh, Vec3(0), Vec3(0),
                                                       Vec3(3, 1, 3), Vec3(0), Vec3(10, 1, 0), Vec3(3, 0, 0)}),
                         CaseName());

// ---- Static colliders -------------------------------------------------------------------------

TEST(Collider, StaticColliderFollowsItsTransform) {
    // The wall has no rigid body, so its transform alone says where it is. Its near face is half a
    // unit before its centre, which gives 9.5 from z = 10 and 19.5 from z = 20.
    PhysicsTestWorld t;
    GameObject& wall = t.Object("wall", Vec3(0, 0, 10));
    t.Box(wall, Vec3(10, 10, 1));
    std::optional<RaycastHit> hit = t.physics.Raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    wall.GetTransform().SetPosition(Vec3(0, 0, 20));
    hit = t.physics.Raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f) << "moved with its object, before any step";

    // A falling body lands on it where it is now.
    wall.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    // With the centre at y = -0.5 the upper face now lies at y = 0, and a crate of half size 0.5
    // comes to rest at 0.5. Without the turn the wall would reach up to 4.5, above where the crate
    // starts.
    wall.GetTransform().SetRotation(Math::Euler(90, 0, 0));  // the 1-unit side is now vertical
    GameObject& crate = t.Object("crate", Vec3(0, 3, 0));
    t.Box(crate, Vec3(1.0f));
    t.Body(crate).SetUseGravity(true);
    t.Steps(150);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

// The hit distance is 10 less the world radius: 1 gives 9, a scale of 3 gives 7, and a radius of 2
// set under that scale gives 6 and so 4. The last value shows that the scale stays in force when
// the radius changes.
TEST(Collider, ScaleChangesRebuildTheShape) {
    PhysicsTestWorld t;
    GameObject& ball = t.Object("ball", Vec3(0, 0, 10));
    t.Sphere(ball, 1.0f);
    EXPECT_NEAR(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1))->distance, 9.0f, 1e-3f);
    ball.GetTransform().SetLocalScale(Vec3(3.0f));
    EXPECT_NEAR(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1))->distance, 7.0f, 1e-3f);
    ball.GetComponent<SphereCollider>()->SetRadius(2.0f);
    EXPECT_NEAR(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1))->distance, 4.0f, 1e-3f);
}

// ---- Bodies made of several colliders ---------------------------------------------------------

TEST(Collider, ChildCollidersMoveWithTheirBody) {
    // Wing and nose have no bodies of their own, so their colliders belong to the ship's. The nose
    // object sits at the ship's centre and puts its box 3 ahead through the collider's centre, the
    // other way a part can be offset.
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0, 0, 0));
    t.Box(ship, Vec3(2.0f));
    GameObject& wing = t.Object("wing", Vec3(4, 0, 0), &ship.GetTransform());
    SphereCollider& wingCollider = t.Sphere(wing, 1.0f);
    GameObject& nose = t.Object("nose", Vec3(0, 0, 0), &ship.GetTransform());
    BoxCollider& noseCollider = nose.AddComponent<BoxCollider>(Vec3(1.0f), Vec3(0, 0, 3));
    Rigidbody& body = t.Body(ship);
    body.SetVelocity(Vec3(0, 10, 0));
    // The link to the parent's body holds before a step has run, although the colliders were added
    // ahead of the body.
    EXPECT_EQ(wingCollider.AttachedRigidbody(), &body);
    EXPECT_EQ(noseCollider.AttachedRigidbody(), &body);
    t.Steps(10);
    const float y = ship.GetTransform().Position().y;
    // Ten steps of 0.2 units. The body has no gravity unless a test switches it on, so nothing is
    // lost from the 2.
    EXPECT_NEAR(y, 2.0f, 1e-3f);
    EXPECT_NEAR(wing.GetTransform().Position().y, y, 1e-5f);

    // Each part is found as itself, where it is now.
    std::optional<RaycastHit> hit = t.physics.Raycast(Vec3(4, y + 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wingCollider);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    hit = t.physics.SphereCast(Vec3(0, y, 20), 0.5f, Vec3(0, 0, -1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &noseCollider);
    // The nose box ends at z = 3.5, and the distance is how far the swept sphere's centre travels,
    // which stops one radius short of the face: 16 in all.
    EXPECT_NEAR(hit->distance, 20.0f - 3.5f - 0.5f, 1e-3f);
    // The centres are 1.5 apart and the radii add up to 2, so the wing is touched. The ship's box
    // ends at x = 1 and this sphere begins at x = 3, so the one-element list shows that a body's
    // parts are found one by one and not as a whole.
    std::vector<Collider*> touched = t.physics.OverlapSphere(Vec3(4, y, 1.5f), 1.0f);
    EXPECT_EQ(touched, std::vector<Collider*>{&wingCollider});

    // A part moved against its body takes its new place.
    wing.GetTransform().SetLocalPosition(Vec3(-4, 0, 0));
    hit = t.physics.Raycast(Vec3(-4, y + 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wingCollider);

    // Without its body the part is static where it stands.
    ship.GetComponent<Rigidbody>()->SetEnabled(false);
    // Disabling the body drops the link at once. A velocity of 10 would carry the ship one more
    // unit in the five steps, so the unchanged height shows that it is no longer simulated.
    EXPECT_EQ(wingCollider.AttachedRigidbody(), nullptr);
    t.Steps(5);
    EXPECT_NEAR(ship.GetTransform().Position().y, y, 1e-5f);
    hit = t.physics.Raycast(Vec3(-4, y + 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wingCollider);
}

// The ship has no collider itself; its hooks reach it through the body. The order is part of the
// check: the object that owns the collider hears the collision first, then the body's object.
TEST(Collider, CollisionHooksReachThePartAndItsBody) {
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0, -0.5f, 0));
    t.Box(floor, Vec3(40, 1, 40));
    GameObject& ship = t.Object("ship", Vec3(0, 3, 0));
    ship.AddComponent<ContactJournal>(&journal);
    GameObject& skid = t.Object("skid", Vec3(0, 2, 0), &ship.GetTransform());  // 1 below the ship
    skid.AddComponent<ContactJournal>(&journal);
    BoxCollider& skidCollider = t.Box(skid, Vec3(1, 0.2f, 1));
    t.Body(ship).SetUseGravity(true);
    t.Steps(60);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0].substr(0, journal[0].find(" @")), "skid.CollisionEnter floor");
    EXPECT_EQ(journal[1].substr(0, journal[1].find(" @")), "ship.CollisionEnter floor");
    // The skid's half height is 0.1 and the ship is 1 above its centre, hence 1.1.
    EXPECT_NEAR(ship.GetTransform().Position().y, 1.1f, 0.05f) << "rests on its skid";
    (void)skidCollider;
}

// The aura overlaps the ship's own box from the start, yet the first line has to be about the
// rock, so colliders of one body do not report each other.
TEST(Collider, TriggerOnABodyRidesAlongWithoutPushing) {
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0, 0, 0));
    t.Box(ship, Vec3(1.0f));
    GameObject& aura = t.Object("aura", Vec3(0), &ship.GetTransform());
    t.Sphere(aura, 5.0f, true);
    aura.AddComponent<ContactJournal>(&journal);
    Rigidbody& body = t.Body(ship);
    body.SetVelocity(Vec3(0, 0, 10));
    GameObject& rock = t.Object("rock", Vec3(0, 0, 20));
    t.Box(rock, Vec3(1.0f));
    t.Steps(100);
    // The rock's near face is at 19.5 and the ship's half size is 0.5, so contact stops it at 19.
    // Free flight would reach 20 in 100 steps, and an aura that pushed would hold the ship near
    // 14.5, where its radius of 5 meets the rock.
    EXPECT_NEAR(ship.GetTransform().Position().z, 19.0f, 0.1f) << "only the rock itself stops the ship";
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0].substr(0, journal[0].find(" @")), "aura.TriggerEnter rock");
}

TEST(Collider, TriggerFlagChangesAtRunTime) {
    PhysicsTestWorld t;
    GameObject& gate = t.Object("gate", Vec3(0, 0, 5));
    BoxCollider& box = t.Box(gate, Vec3(4, 4, 1));
    GameObject& ball = t.Object("ball", Vec3(0));
    t.Sphere(ball, 0.5f);
    t.Body(ball).SetVelocity(Vec3(0, 0, 10));
    // With nothing in the way the ball would get to z = 10; the gate's near face is at 4.5.
    t.Steps(50);
    EXPECT_LT(ball.GetTransform().Position().z, 5.0f) << "a solid gate stops it";
    box.SetTrigger(true);
    // The solid gate took the ball's speed, so it has to be given again for the second pass.
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 10));
    t.Steps(50);
    EXPECT_GT(ball.GetTransform().Position().z, 6.0f) << "a trigger lets it through";
    // The ray starts at z = -5 and is 11 long, so it ends at z = 6: past the gate, whose near face
    // is 9.5 away, and short of the ball, which has flown on. That leaves the gate to answer, and
    // the trigger option decides whether it does.
    EXPECT_FALSE(t.physics.Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 11.0f, AllLayers, QueryTriggers::Ignore));
    EXPECT_TRUE(t.physics.Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 11.0f, AllLayers, QueryTriggers::Collide));
}

// ---- Triangle meshes --------------------------------------------------------------------------

TEST(Collider, MeshFloorCarriesBodiesAndStopsRays) {
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0, -1, 0));
    floor.AddComponent<MeshCollider>().SetMesh(Square(20.0f));
    GameObject& ball = t.Object("ball", Vec3(0, 3, 0));
    t.Sphere(ball, 0.5f);
    t.Body(ball).SetUseGravity(true);
    t.Steps(120);
    EXPECT_NEAR(ball.GetTransform().Position().y, -0.5f, 0.05f);
    std::optional<RaycastHit> hit = t.physics.Raycast(Vec3(5, 10, 5), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 11.0f, 1e-3f);
    ExpectNear(hit->normal, Vec3(0, 1, 0), 1e-4f, "normal");
    hit = t.physics.Raycast(Vec3(5, -10, 5), Vec3(0, 1, 0));
    ASSERT_TRUE(hit) << "seen from below too";
    ExpectNear(hit->normal, Vec3(0, -1, 0), 1e-4f, "normal faces the ray");
}

// Three vertices allow the indices 0 to 2. The mesh is rejected as a whole and not trimmed, so
// Mesh() is null and a ray aimed between the three vertices finds nothing. The closing steps run
// the simulation with a collider that has no shape.
TEST(Collider, BadMeshDataIsReportedAndLeftEmpty) {
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0));
    auto bad = std::make_shared<TriangleMesh>();
    bad->vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    bad->indices = {0, 1, 7};
    MeshCollider& mesh = floor.AddComponent<MeshCollider>();
    mesh.SetMesh(bad);
    EXPECT_TRUE(t.world.GetLog().Contains(LogLevel::Error, "index 7 is beyond its 3 vertices"));
    EXPECT_EQ(mesh.Mesh(), nullptr);
    EXPECT_FALSE(t.physics.Raycast(Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0)));
    t.Steps(2);
}

// The mesh is refused while its object has an enabled body and counts again once that body is
// disabled. It is not set a second time, so the collider has to keep it while it is out of use.
TEST(Collider, MeshOnAMovingBodyIsRefused) {
    PhysicsTestWorld t;
    GameObject& raft = t.Object("raft", Vec3(0));
    raft.AddComponent<MeshCollider>().SetMesh(Square(1.0f));
    t.Body(raft);
    t.Steps(1);
    EXPECT_TRUE(t.world.GetLog().Contains(LogLevel::Error, "triangle meshes are static only"));
    EXPECT_FALSE(t.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
    raft.GetComponent<Rigidbody>()->SetEnabled(false);  // static again: it counts
    EXPECT_TRUE(t.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}

}  // namespace
}  // namespace starlane
