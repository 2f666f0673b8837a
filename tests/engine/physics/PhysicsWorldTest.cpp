/*
 * Checks scene queries and the physics step in small worlds built with PhysicsTestWorld. The query
 * tests place colliders along one axis, so expected distances can be worked out by hand and
 * results compared by object name. Many of them run no step, which means that queries must answer
 * from the scene as it stands. Components acting inside FixedUpdate record what they saw, and the
 * test reads those records after Steps returns. The last test runs one simulation alone, then in
 * two threads at once, and demands exactly equal positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "PhysicsTestWorld.h"

namespace starlane {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Keeps the order of the hits, so comparing the result also checks that a cast returns the nearest
// first.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->Name());
    return names;
}

// Sorts the names, so the overlap tests don't depend on the order in which colliders are returned.
// Expected lists must be alphabetical too.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) names.push_back(collider->Name());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Masks and triggers -----------------------------------------------------------------------

struct MaskCase {
    const char* name;
    LayerMask mask;
    QueryTriggers triggers;
    const char* nearest;           // "" for no hit
    std::vector<std::string> all;  // along the casts, nearest first
};

class QueryFilter : public ::testing::TestWithParam<MaskCase> {};

// Along +z: a box on layer 0 at 10, a sphere on layer 3 at 20, a trigger box on layer 3 at 30.
TEST_P(QueryFilter, EveryQueryHonoursTheMaskAndTheTriggerOption) {
    const MaskCase& c = GetParam();
    PhysicsTestWorld t;
    // The near surfaces lie at z = 9, 19 and 29, well within the cast length of 100.
    t.Box(t.Object("solid0", Vec3(0, 0, 10)), Vec3(2.0f));
    GameObject& sphere = t.Object("solid3", Vec3(0, 0, 20));
    sphere.SetLayer(3);
    t.Sphere(sphere, 1.0f);
    GameObject& trigger = t.Object("trigger3", Vec3(0, 0, 30));
    trigger.SetLayer(3);
    t.Box(trigger, Vec3(2.0f), true);

    const Vec3 origin(0.0f);
    const Vec3 forward(0, 0, 1);
    // The ray and the sphere share origin and direction, so one row of the table fits both: the
    // thicker sweep meets the same objects in the same order.
    std::optional<RaycastHit> ray = t.physics.Raycast(origin, forward, 100.0f, c.mask, c.triggers);
    std::optional<RaycastHit> sweep = t.physics.SphereCast(origin, 0.5f, forward, 100.0f, c.mask, c.triggers);
    EXPECT_EQ(ray ? ray->collider->Name() : "", c.nearest) << "Raycast";
    EXPECT_EQ(sweep ? sweep->collider->Name() : "", c.nearest) << "SphereCast";
    EXPECT_EQ(Names(t.physics.RaycastAll(origin, forward, 100.0f, c.mask, c.triggers)), c.all) << "RaycastAll";
    EXPECT_EQ(Names(t.physics.SphereCastAll(origin, 0.5f, forward, 100.0f, c.mask, c.triggers)), c.all)
        << "SphereCastAll";
    // The table lists names along the cast while the overlap's names arrive sorted, so a sorted
    // copy is compared. The overlap reaches from z = 8 to 32 and touches all three objects, which
    // leaves the mask and the trigger option as the only filters.
    std::vector<std::string> sorted = c.all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Names(t.physics.OverlapSphere(Vec3(0, 0, 20), 12.0f, c.mask, c.triggers)), sorted) << "OverlapSphere";
}

INSTANTIATE_TEST_SUITE_P(
    Table, QueryFilter,
    ::testing::Values(
        MaskCase{
            "AllLayersWithTriggers", AllLayers, QueryTriggers::Collide, "solid0", {"solid0", "solid3", "trigger3"}},
        MaskCase{"AllLayersWithoutTriggers", AllLayers, QueryTriggers::Ignore, "solid0", {"solid0", "solid3"}},
        MaskCase{"Layer3WithTriggers", LayerBit(3), QueryTriggers::Collide, "solid3", {"solid3", "trigger3"}},
        MaskCase{"Layer3WithoutTriggers", LayerBit(3), QueryTriggers::Ignore, "solid3", {"solid3"}},
        MaskCase{"Layer0", LayerBit(0), QueryTriggers::Collide, "solid0", {"solid0"}},
        MaskCase{"EmptyLayer", LayerBit(5), QueryTriggers::Collide, "", {}},
        MaskCase{"NoLayers", 0u, QueryTriggers::Collide, "", {}}),
    CaseName());

TEST(PhysicsWorld, LayerChangesCountAtOnce) {
    PhysicsTestWorld t;
    GameObject& rock = t.Object("rock", Vec3(0, 0, 5));
    t.Sphere(rock, 1.0f);
    EXPECT_TRUE(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, LayerBit(0)));
    // No step runs between this change and the next casts, so the new layer has to reach the
    // queries without one.
    rock.SetLayer(7);
    EXPECT_FALSE(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, LayerBit(0)));
    EXPECT_TRUE(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, LayerBit(7)));
}

// ---- What a hit tells -------------------------------------------------------------------------

TEST(PhysicsWorld, HitsTellPointNormalAndDistance) {
    PhysicsTestWorld t;
    t.Sphere(t.Object("ball", Vec3(0, 0, 10)), 2.0f);
    t.Box(t.Object("wall", Vec3(0, 0, 30)), Vec3(20, 20, 2));

    // The ball's near surface is at 10 - 2 = 8. A direction of length 5 must still give 8, not 8 /
    // 5, so the distance is in world units.
    std::optional<RaycastHit> ray = t.physics.Raycast(Vec3(0), Vec3(0, 0, 5));  // any length of direction
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->distance, 8.0f, 1e-3f);
    ExpectNear(ray->point, Vec3(0, 0, 8), 1e-3f, "ray point");
    ExpectNear(ray->normal, Vec3(0, 0, -1), 1e-3f, "ray normal");

    // Off-centre: the sphere of radius 0.5 meets the ball's surface on the line between centres.
    std::optional<RaycastHit> sweep = t.physics.SphereCast(Vec3(2, 0, 0), 0.5f, Vec3(0, 0, 1));
    ASSERT_TRUE(sweep);
    // Here along is sqrt(6.25 - 4) = 1.5, so the sweep's centre travels 8.5. The normal becomes
    // (0.8, 0, -0.6) and the contact point on the ball (1.6, 0, 8.8).
    const float along = std::sqrt(2.5f * 2.5f - 2.0f * 2.0f);  // centre distance 2.5 at x offset 2
    EXPECT_NEAR(sweep->distance, 10.0f - along, 1e-3f);
    const Vec3 towardCast = glm::normalize(Vec3(2, 0, -along));
    ExpectNear(sweep->normal, towardCast, 1e-3f, "sweep normal");
    ExpectNear(sweep->point, Vec3(0, 0, 10) + towardCast * 2.0f, 1e-3f, "sweep point");

    std::vector<RaycastHit> all = t.physics.SphereCastAll(Vec3(0), 0.5f, Vec3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    // The distance is how far the sphere's centre travels: 10 - 2 - 0.5 = 7.5 to the ball and 30 -
    // 1 - 0.5 = 28.5 to the wall.
    EXPECT_NEAR(all[0].distance, 7.5f, 1e-3f);
    EXPECT_NEAR(all[1].distance, 28.5f, 1e-3f);
    ExpectNear(all[1].normal, Vec3(0, 0, -1), 1e-3f, "wall normal");

    EXPECT_FALSE(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 7.9f)) << "out of reach";
    EXPECT_TRUE(t.physics.Raycast(Vec3(0), Vec3(0, 0, 1), 8.1f));
    EXPECT_FALSE(t.physics.Raycast(Vec3(0), Vec3(0.0f))) << "no direction, no hit";
    EXPECT_FALSE(t.physics.Raycast(Vec3(0), Vec3(0, 1, 0)));
}

TEST(PhysicsWorld, CastsIgnoreCollidersTheyStartIn) {
    // A ship's sensor casts from the ship's centre, inside its own box.
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0));
    // This box reaches from z = -2 to 2, so it contains both the ray's origin and the start sphere
    // of the sweep below.
    t.Box(ship, Vec3(2, 1, 4));
    t.Body(ship);
    GameObject& buoy = t.Object("buoy", Vec3(0, 0, 1.8f));  // the start sphere of radius 0.5 touches it
    t.Sphere(buoy, 0.3f);
    t.Box(t.Object("wall", Vec3(0, 0, 50)), Vec3(20, 20, 2));

    std::optional<RaycastHit> ray = t.physics.Raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider->Name(), "buoy") << "the ray starts outside the buoy";
    // The start sphere covers z = 0.5 to 1.5, and the buoy's surface begins at 1.8 - 0.3 = 1.5.
    // Bare contact at the start already counts as starting inside, so the sweep passes the buoy
    // and reports the wall.
    std::optional<RaycastHit> sweep = t.physics.SphereCast(Vec3(0, 0, 1), 0.5f, Vec3(0, 0, 1));
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->collider->Name(), "wall");
    EXPECT_EQ(Names(t.physics.RaycastAll(Vec3(0), Vec3(0, 0, 1))), (std::vector<std::string>{"buoy", "wall"}));
    EXPECT_EQ(Names(t.physics.OverlapSphere(Vec3(0), 0.1f)), std::vector<std::string>{"ship"})
        << "an overlap does find what contains it";
    // The first overlap puts the wall in the buffer. The second must drop it, or the names would
    // be ship and wall.
    std::vector<Collider*> kept;
    t.physics.OverlapSphere(Vec3(0, 0, 50), 3.0f, kept);
    t.physics.OverlapSphere(Vec3(0), 0.1f, kept);
    EXPECT_EQ(Names(kept), std::vector<std::string>{"ship"}) << "a kept buffer holds only the last overlap";
}

// ---- Queries see the world as it is now -------------------------------------------------------

// In its FixedUpdate (before the physics step) moves things, then asks where they are.
class MoverAndAsker : public Component {
public:
    void FixedUpdate() override {
        PhysicsWorld& physics = GetWorld().GetSystem<PhysicsWorld>();
        // The place moves on by 10 units per step, so an overlap of radius 1.5 cannot find the
        // objects where they were the step before.
        const float z = 10.0f * static_cast<float>(++steps);
        for (Transform* moved : {gate, sleeper, kinematic}) moved->SetPosition(Vec3(0, 0, z));
        GameObject& fresh = GetWorld().CreateObject("fresh");
        // Out of the overlap's reach, and on a line where the vertical rays can meet nothing else.
        fresh.GetTransform().SetPosition(Vec3(3, 5, z));
        fresh.AddComponent<SphereCollider>(1.0f);
        found = Names(physics.OverlapSphere(Vec3(0, 0, z), 1.5f));
        std::optional<RaycastHit> up = physics.Raycast(Vec3(3, -10, z), Vec3(0, 1, 0));
        hitBelowFresh = up && up->collider->Name() == "fresh";
        // Steps count from 1, so the gate goes off in odd steps and on in even ones. The overlap
        // before this line sees the setting left by the previous step, the one after it the new
        // setting.
        gate->GetGameObject().GetComponent<Collider>()->SetEnabled(steps % 2 == 0);
        foundAfterSwitch = Names(physics.OverlapSphere(Vec3(0, 0, z), 1.5f));
        GetWorld().Destroy(fresh);
        destroyedFound = !physics.RaycastAll(Vec3(3, 20, z), Vec3(0, -1, 0)).empty();
    }
    Transform* gate = nullptr;
    Transform* sleeper = nullptr;
    Transform* kinematic = nullptr;
    int steps = 0;
    std::vector<std::string> found;
    std::vector<std::string> foundAfterSwitch;
    // Both flags start at the failing value, so the test cannot pass if FixedUpdate never ran.
    bool hitBelowFresh = false;
    bool destroyedFound = true;
};

TEST(PhysicsWorld, ObjectsMovedByTheirTransformAreFoundInTheSameStep) {
    PhysicsTestWorld t;
    GameObject& gate = t.Object("gate", Vec3(100, 0, 0));
    t.Box(gate, Vec3(1.0f), true);
    GameObject& sleeper = t.Object("sleeper", Vec3(200, 0, 0));
    t.Sphere(sleeper, 0.5f);
    t.Body(sleeper).Sleep();
    GameObject& kinematic = t.Object("kinematic", Vec3(300, 0, 0));
    t.Sphere(kinematic, 0.5f);
    t.Body(kinematic).SetKinematic(true);
    MoverAndAsker& asker = t.world.CreateObject("asker").AddComponent<MoverAndAsker>();
    asker.gate = &gate.GetTransform();
    asker.sleeper = &sleeper.GetTransform();
    asker.kinematic = &kinematic.GetTransform();
    for (int i = 0; i < 4; ++i) {
        t.Steps(1);
        const bool gateOn = i % 2 == 0;  // switched at the end of the previous step
        std::vector<std::string> expected{"kinematic", "sleeper"};
        // Inserted at the front to keep the list alphabetical, as Names sorts what was found.
        if (gateOn) expected.insert(expected.begin(), "gate");
        EXPECT_EQ(asker.found, expected) << "step " << i;
        std::vector<std::string> after{"kinematic", "sleeper"};
        if (!gateOn) after.insert(after.begin(), "gate");
        EXPECT_EQ(asker.foundAfterSwitch, after) << "a collider switched on or off counts at once, step " << i;
        EXPECT_TRUE(asker.hitBelowFresh) << "a collider made in this step is found, step " << i;
        EXPECT_FALSE(asker.destroyedFound) << "a collider whose object is to be destroyed is not, step " << i;
    }
}

// ---- The step ---------------------------------------------------------------------------------

class StepOrder : public Component {
public:
    explicit StepOrder(std::vector<std::string>* into) : lines(into) {}
    void FixedUpdate() override {
        lines->push_back("FixedUpdate");
        // At 50 units per second, a step of 0.02 s moves the body by 1 unit.
        GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 50));
    }
    void OnTriggerEnter(Collider&) override { lines->push_back("TriggerEnter"); }
    std::vector<std::string>* lines;
};

TEST(PhysicsWorld, PhysicsStepsAfterFixedUpdateAndHooksFollowIt) {
    // Declared before the world so that it is destroyed after it, because StepOrder keeps a
    // pointer to it.
    std::vector<std::string> lines;
    PhysicsTestWorld t;
    // The gate fills z = 0.95 to 1.45. The ship's front is at 0.5 before the first step and at 1.5
    // after it, so the overlap exists only once that step has moved the ship.
    t.Box(t.Object("gate", Vec3(0, 0, 1.2f)), Vec3(4, 4, 0.5f), true);
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    t.Body(ship);
    ship.AddComponent<StepOrder>(&lines);
    t.Steps(1);
    EXPECT_NEAR(ship.GetTransform().Position().z, 1.0f, 1e-4f) << "the velocity set in FixedUpdate moved it this step";
    t.Steps(1);
    // The second step reports the overlap that the first one led to, and does so after its own
    // FixedUpdate.
    EXPECT_EQ(lines, (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "TriggerEnter"}));
}

// Boxes rain onto a floor through triggers; the result must not depend on other worlds.
std::vector<Vec3> RunRain() {
    PhysicsTestWorld t;
    t.Box(t.Object("floor", Vec3(0, -0.5f, 0)), Vec3(30, 1, 30));
    t.Box(t.Object("gate", Vec3(0, 3, 0)), Vec3(30, 1, 30), true);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 30; ++i) {
        // Crates of size 1 start 1.1 apart in height, with sideways offsets that repeat after 5
        // and 3 crates. They land unevenly on one another, giving contacts whose order of solving
        // could change the result.
        GameObject& crate = t.Object("crate", Vec3(0.37f * (i % 5), 2.0f + 1.1f * i, 0.23f * (i % 3)));
        t.Box(crate, Vec3(1.0f));
        Rigidbody& body = t.Body(crate);
        body.SetUseGravity(true);
        body.AddTorque(Vec3(0.1f * i, 0, 0), ForceMode::VelocityChange);
        bodies.push_back(&body);
    }
    t.Steps(200);
    std::vector<Vec3> positions;
    // Copied out as values, since the bodies go when t is destroyed at the end of the function.
    for (Rigidbody* body : bodies) positions.push_back(body->Position());
    return positions;
}

TEST(PhysicsWorld, WorldsOnSeparateThreadsRepeatExactly) {
    // Runs before the threads start, as the reference for two runs that may overlap in time.
    const std::vector<Vec3> alone = RunRain();
    std::vector<Vec3> first;
    std::vector<Vec3> second;
    std::thread a([&first] { first = RunRain(); });
    std::thread b([&second] { second = RunRain(); });
    a.join();
    b.join();
    // Compared without a tolerance. The joins above make sure both vectors are complete before
    // they are read.
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

}  // namespace
}  // namespace starlane
