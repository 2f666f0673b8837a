/*
 * Checks how a rigid body turns pushes, explosions, gravity, drag, constraints and placement into
 * motion. The tests build a body in a PhysicsTestWorld, act on it, advance with Steps and compare
 * the outcome with numbers worked out from the fixed step. What must hold at once is read before
 * the next step, and what the simulation has to produce is read after it. The tables for force
 * modes and explosions run one step before pushing, while other tests push before the first step
 * on purpose. Body() switches gravity off, so tests that need it turn it on again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"

namespace starlane {
namespace {

// The fixed step as a float, 0.02 s, from which the expected values below are built.
constexpr float Step = static_cast<float>(Time::FixedStepSeconds);

// The tolerance holds for each axis by itself, not for the length of the difference.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- Force modes ------------------------------------------------------------------------------

struct PushCase {
    const char* name;
    ForceMode mode;
    // True sends the push through AddTorque and checks the angular velocity; false uses AddForce
    // and the linear velocity.
    bool torque;
    Vec3 atOnce;     // velocity (or angular velocity) right after the call
    Vec3 afterStep;  // after one physics step
};

// A sphere of radius 1 and mass 2.5 has the moment of inertia 2/5 m r^2 = 1, so torques and
// forces give the same numbers divided by the mass or not.
class PushModes : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushModes, ScaleByStepAndMassAsTheModeSays) {
    const PushCase& c = GetParam();
    PhysicsTestWorld t;
    GameObject& ball = t.Object("ball", Vec3(0.0f));
    t.Sphere(ball, 1.0f);
    Rigidbody& body = t.Body(ball, 2.5f);
    // Lets physics take up the body first. PushesBeforeTheFirstStepWaitForTheBody covers the other
    // order.
    t.Steps(1);

    const Vec3 push(10.0f, 0.0f, -5.0f);
    if (c.torque) {
        body.AddTorque(push, c.mode);
    } else {
        body.AddForce(push, c.mode);
    }
    // Force and Acceleration leave the velocity at zero until the step, while Impulse and
    // VelocityChange show in it already. With mass 2.5, an impulse of 10 reads as 4.
    ExpectNear(c.torque ? body.AngularVelocity() : body.Velocity(), c.atOnce, 1e-5f, "at once");
    // The continuous modes now count for one step: on x, Force gives 10 / 2.5 * 0.02 = 0.08 and
    // Acceleration 10 * 0.02 = 0.2. The instant modes must keep their value, so a push applied a
    // second time by the step would show here.
    t.Steps(1);
    ExpectNear(c.torque ? body.AngularVelocity() : body.Velocity(), c.afterStep, 1e-4f, "after a step");
    // A force on the body must not spin the ball, and a torque must not move it.
    ExpectNear(c.torque ? body.Velocity() : body.AngularVelocity(), Vec3(0.0f), 1e-6f, "the other motion");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PushModes,
    ::testing::Values(
        PushCase{"Force", ForceMode::Force, false, Vec3(0.0f), Vec3(10.0f, 0, -5.0f) / 2.5f * Step},
        PushCase{"Acceleration", ForceMode::Acceleration, false, Vec3(0.0f), Vec3(10.0f, 0, -5.0f) * Step},
        PushCase{"Impulse", ForceMode::Impulse, false, Vec3(4.0f, 0, -2.0f), Vec3(4.0f, 0, -2.0f)},
        PushCase{"VelocityChange", ForceMode::VelocityChange, false, Vec3(10.0f, 0, -5.0f), Vec3(10.0f, 0, -5.0f)},
        PushCase{"TorqueForce", ForceMode::Force, true, Vec3(0.0f), Vec3(10.0f, 0, -5.0f) * Step},
        PushCase{"TorqueAcceleration", ForceMode::Acceleration, true, Vec3(0.0f), Vec3(10.0f, 0, -5.0f) * Step},
        PushCase{"TorqueImpulse", ForceMode::Impulse, true, Vec3(10.0f, 0, -5.0f), Vec3(10.0f, 0, -5.0f)},
        PushCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, Vec3(10.0f, 0, -5.0f),
                 Vec3(10.0f, 0, -5.0f)}),
    CaseName());

TEST(Rigidbody, PushesBeforeTheFirstStepWaitForTheBody) {
    // A body made and pushed in the same frame (before physics placed it) keeps every push.
    PhysicsTestWorld t;
    GameObject& ball = t.Object("ball", Vec3(0.0f));
    Rigidbody& body = t.Body(ball, 2.5f);
    // The collider comes after the body, yet the stored torque must be divided by this sphere's
    // inertia of 1 to give the expected spin of 3.
    t.Sphere(ball, 1.0f);
    body.AddForce(Vec3(0, 0, 2.5f), ForceMode::Impulse);
    body.AddTorque(Vec3(0, 3.0f, 0), ForceMode::Impulse);
    // The only continuous push of the three: 5 / 2.5 * 0.02 = 0.04 on x. The impulse gives 2.5 /
    // 2.5 = 1 on z and the torque 3 about y, so the separate results show that no push replaced
    // another.
    body.AddForce(Vec3(5.0f, 0, 0), ForceMode::Force);
    t.Steps(1);
    ExpectNear(body.Velocity(), Vec3(5.0f / 2.5f * Step, 0, 1.0f), 1e-5f, "velocity");
    ExpectNear(body.AngularVelocity(), Vec3(0, 3.0f, 0), 1e-4f, "angular velocity");
}

TEST(Rigidbody, RelativePushesTurnWithTheBody) {
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0.0f));
    ship.GetTransform().SetRotation(Math::Euler(0, 90, 0));  // forward is +x
    Rigidbody& body = t.Body(ship);
    // Local +z points along world +x after the turn. The velocity is read with no step run, so a
    // body that has not been stepped yet must report it too.
    body.AddRelativeForce(Vec3(0, 0, 3.0f), ForceMode::VelocityChange);
    ExpectNear(body.Velocity(), Vec3(3.0f, 0, 0), 1e-5f, "relative force");
}

// ---- Explosion force --------------------------------------------------------------------------

struct ExplosionCase {
    const char* name;
    bool boxBody;  // a box of size 2 instead of a sphere of radius 1, both at the origin
    Vec3 center;
    // Zero switches off the fall-off with distance, as the RadiusZeroIsFullForce row expects.
    float radius;
    float upwardsModifier;
    ForceMode mode;
    Vec3 velocity;  // after one step; mass 2 for Force mode, 1 otherwise
};

class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

// The rows follow the share 1 - distance / radius, where the distance runs from the centre to the
// nearest point of the body's colliders. Four units away with a radius of 10 leaves 0.6 of the
// force of 100.
TEST_P(Explosion, PushesByDistanceToTheNearestPoint) {
    const ExplosionCase& c = GetParam();
    PhysicsTestWorld t;
    GameObject& target = t.Object("target", Vec3(0.0f));
    if (c.boxBody) {
        t.Box(target, Vec3(2.0f));
    } else {
        t.Sphere(target, 1.0f);
    }
    // Mass 2 makes the Force row show the division by the mass as well. With mass 1, the impulse
    // in the other rows equals the change of velocity.
    Rigidbody& body = t.Body(target, c.mode == ForceMode::Force ? 2.0f : 1.0f);
    t.Steps(1);
    body.AddExplosionForce(100.0f, c.center, c.radius, c.upwardsModifier, c.mode);
    // The Force row needs this step, because a continuous push changes the velocity only while a
    // step runs.
    t.Steps(1);
    ExpectNear(body.Velocity(), c.velocity, 1e-3f, c.name);
}

// Sine and cosine of 45 degrees. In the UpwardModifier row the centre drops from (5, 0, 0) to (5,
// -4, 0), so the direction to the nearest point (1, 0, 0) is (-4, 4, 0) normalized, and the push
// of 60 splits into about -42.4 on x and 42.4 on y.
const float Diagonal = std::sqrt(0.5f);

// In the AtTheEdge row the nearest point is 11 - 1 = 10 away, so the share comes to exactly 0.
// With radius 0, a distance of 50 makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Table, Explosion,
    ::testing::Values(
        // Nearest point (1, 0, 0), 4 away: 60 % of the force, along -x.
        ExplosionCase{"Inside", false, Vec3(5, 0, 0), 10.0f, 0.0f, ForceMode::Impulse, Vec3(-60, 0, 0)},
        // The same push in continuous mode: scaled by the step and the mass of 2.
        ExplosionCase{"InsideForceMode", false, Vec3(5, 0, 0), 10.0f, 0.0f, ForceMode::Force,
                      Vec3(-60.0f * Step / 2.0f, 0, 0)},
        // The nearest point of a box is on its face, not its centre: (0, 1, 0), 4 away.
        ExplosionCase{"InsideBoxFace", true, Vec3(0, 5, 0), 10.0f, 0.0f, ForceMode::Impulse, Vec3(0, -60, 0)},
        ExplosionCase{"AtTheEdge", false, Vec3(11, 0, 0), 10.0f, 0.0f, ForceMode::Impulse, Vec3(0.0f)},
        ExplosionCase{"BeyondTheRadius", false, Vec3(12, 0, 0), 10.0f, 0.0f, ForceMode::Impulse, Vec3(0.0f)},
        ExplosionCase{"RadiusZeroIsFullForce", false, Vec3(51, 0, 0), 0.0f, 0.0f, ForceMode::Impulse, Vec3(-100, 0, 0)},
        // The share comes from the real centre (4 away), the direction from 4 units below it.
        ExplosionCase{"UpwardModifier", false, Vec3(5, 0, 0), 10.0f, 4.0f, ForceMode::Impulse,
                      Vec3(-60.0f * Diagonal, 60.0f * Diagonal, 0)},
        // A centre inside the body: distance 0, pushed away from the centre toward the body's origin.
        ExplosionCase{"CentreInsideTheBody", false, Vec3(0.5f, 0, 0), 10.0f, 0.0f, ForceMode::Impulse,
                      Vec3(-100, 0, 0)}),
    CaseName());

TEST(Rigidbody, ExplosionUsesTheNearestOfSeveralColliders) {
    // A body with a far box on itself and a near sphere on a child 3 units toward the blast.
    PhysicsTestWorld t;
    GameObject& target = t.Object("target", Vec3(0.0f));
    t.Box(target, Vec3(2.0f));
    // The arm has no Rigidbody of its own, so its sphere counts for the target's body. The
    // sphere's nearest point is 4 from the blast and gives 60; the box alone, with its face at x =
    // 1, would be 7 away and give 30.
    GameObject& arm = t.Object("arm", Vec3(3, 0, 0), &target.GetTransform());
    t.Sphere(arm, 1.0f);
    Rigidbody& body = t.Body(target);
    t.Steps(1);
    body.AddExplosionForce(100.0f, Vec3(8, 0, 0), 10.0f, 0.0f, ForceMode::Impulse);
    ExpectNear(body.Velocity(), Vec3(-60, 0, 0), 1e-3f, "nearest point (4, 0, 0)");
}

// ---- Constraints ------------------------------------------------------------------------------

struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
};

class Constraints : public ::testing::TestWithParam<ConstraintCase> {};

// A box pushed and twisted on every axis and hit off-centre by a heavy ball keeps its frozen axes.
TEST_P(Constraints, HoldUnderForcesAndCollisions) {
    const RigidbodyConstraints frozen = GetParam().constraints;
    PhysicsTestWorld t;
    GameObject& boxObject = t.Object("box", Vec3(0.0f));
    t.Box(boxObject, Vec3(2.0f));
    Rigidbody& box = t.Body(boxObject);
    box.SetUseGravity(true);
    // Set before the velocities, so the velocity setters themselves have to drop the frozen parts.
    box.SetConstraints(frozen);
    // The ball covers 20 * 0.02 = 0.4 per step and starts with a gap of 4.5 to the box, so they
    // meet well within the 40 steps. Its offsets in y and z are below the box's half size of 1,
    // which aims it at the face but off-centre.
    GameObject& ballObject = t.Object("ball", Vec3(-6, 0.7f, 0.6f));
    t.Sphere(ballObject, 0.5f);
    Rigidbody& ball = t.Body(ballObject, 5.0f);
    ball.SetVelocity(Vec3(20, 0, 0));
    box.SetVelocity(Vec3(1, 2, 3));  // frozen axes drop their part at once
    box.SetAngularVelocity(Vec3(1, 2, 3));

    const Quat startRotation = boxObject.GetTransform().Rotation();
    for (int i = 0; i < 40; ++i) {
        // Added anew before each step, because a continuous force lasts for one step only.
        box.AddForce(Vec3(3, 4, 5));
        box.AddTorque(Vec3(2, 3, 4));
        t.Steps(1);
    }
    const Vec3 position = boxObject.GetTransform().Position();
    const Vec3 angular = box.AngularVelocity();
    const float turnedDegrees = Math::Angle(startRotation, boxObject.GetTransform().Rotation());
    // Both arrays are in x, y, z order, so one index picks the flag together with the matching
    // component of position and spin.
    const RigidbodyConstraints axesP[3] = {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                           RigidbodyConstraints::FreezePositionZ};
    const RigidbodyConstraints axesR[3] = {RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                           RigidbodyConstraints::FreezeRotationZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (HasAll(frozen, axesP[axis])) {
            // The box started at exactly 0, so a frozen axis allows no drift at all, not even from
            // the collision.
            EXPECT_EQ(position[axis], 0.0f) << "frozen position axis " << axis;
        } else {
            // A free axis must have moved clearly, or a body stuck for some other reason would
            // pass.
            EXPECT_GT(std::fabs(position[axis]), 0.1f) << "free position axis " << axis;
        }
        if (HasAll(frozen, axesR[axis])) {
            EXPECT_EQ(angular[axis], 0.0f) << "frozen rotation axis " << axis;
        } else {
            EXPECT_GT(std::fabs(angular[axis]), 0.1f) << "free rotation axis " << axis;
        }
    }
    // Checked only when rotation is frozen as a whole, since a single free axis lets the box turn.
    if (HasAll(frozen, RigidbodyConstraints::FreezeRotation)) {
        EXPECT_LT(turnedDegrees, 0.01f) << "no turn at all";
    }
    // The ball has no gravity and gets no pushes, so losing more than 1 of its speed of 20 shows
    // contact. Without this check a miss would leave the constraints tested against forces alone.
    EXPECT_LT(ball.Velocity().x, 19.0f) << "the ball did meet the box";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Constraints,
    ::testing::Values(ConstraintCase{"None", RigidbodyConstraints::None},
                      ConstraintCase{"PositionY", RigidbodyConstraints::FreezePositionY},
                      ConstraintCase{"RotationAll", RigidbodyConstraints::FreezeRotation},
                      ConstraintCase{"PositionXRotationZ",
                                     RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ},
                      ConstraintCase{"PositionXZRotationXY",
                                     RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                                         RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY},
                      ConstraintCase{"All", RigidbodyConstraints::FreezeAll}),
    CaseName());

TEST(Rigidbody, ConstraintsChangeAtRunTime) {
    PhysicsTestWorld t;
    GameObject& object = t.Object("ship", Vec3(0.0f));
    t.Box(object, Vec3(1.0f));
    Rigidbody& body = t.Body(object);
    body.SetVelocity(Vec3(0, 0, 10));
    t.Steps(5);
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f)) << "freezing drops the velocity of the frozen axes";
    const float frozenAt = object.GetTransform().Position().z;
    // This push falls on a frozen axis and must leave no trace, hence the exact comparison after
    // the steps.
    body.AddForce(Vec3(0, 0, 100));
    t.Steps(5);
    EXPECT_EQ(object.GetTransform().Position().z, frozenAt);
    // Replaces the whole set, so the position axes are free again and only rotation stays frozen.
    // The next push gives 100 * 0.02 = 2 units per second, about 0.2 units over 5 steps and twice
    // the threshold.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    body.AddForce(Vec3(0, 0, 100));
    t.Steps(5);
    EXPECT_GT(object.GetTransform().Position().z, frozenAt + 0.1f);
}

// ---- Drag, gravity, sleep ---------------------------------------------------------------------

TEST(Rigidbody, DragDividesTheVelocityAtEveryStep) {
    PhysicsTestWorld t;
    GameObject& object = t.Object("ship", Vec3(0.0f));
    t.Sphere(object, 0.5f);
    Rigidbody& body = t.Body(object);
    body.SetDrag(2.0f);
    body.SetAngularDrag(0.5f);
    body.SetVelocity(Vec3(0, 0, 10));
    body.SetAngularVelocity(Vec3(0, 4, 0));
    t.Steps(10);
    // Each step divides by 1 + drag * dt, so the results are 10 / 1.04^10 = 6.756 and 4 / 1.01^10
    // = 3.621. Multiplying by 1 - drag * dt instead would give 10 * 0.96^10 = 6.648, far outside
    // the tolerance.
    EXPECT_NEAR(body.Velocity().z, 10.0f / std::pow(1.0f + 2.0f * Step, 10.0f), 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, 4.0f / std::pow(1.0f + 0.5f * Step, 10.0f), 1e-4f);
}

TEST(Rigidbody, ThrustAgainstDragSettlesAtForceOverMassTimesDrag) {
    // The ship's cruise: a thrust of 100 on mass 1 with drag 1 settles at 100 units per second.
    PhysicsTestWorld t;
    GameObject& object = t.Object("ship", Vec3(0.0f));
    t.Box(object, Vec3(1.0f));
    Rigidbody& body = t.Body(object);
    body.SetDrag(1.0f);
    // The 1500 steps make 30 s, long enough for the start from rest to fade out. In balance v = (v
    // + 100 * 0.02) / 1.02, which gives v = 100. The push has to be added before drag divides; the
    // other order would settle at 102.
    for (int i = 0; i < 1500; ++i) {
        body.AddForce(Vec3(0, 0, 100));
        t.Steps(1);
    }
    EXPECT_NEAR(body.Velocity().z, 100.0f, 0.01f);
}

struct GravityCase {
    const char* name;
    bool useGravity;
    Vec3 worldGravity;
};

class Gravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(Gravity, PullsBodiesThatUseIt) {
    const GravityCase& c = GetParam();
    PhysicsTestWorld t;
    // Read before it is changed, so each row also checks the default of a new world.
    EXPECT_EQ(t.physics.Gravity(), Vec3(0, -9.81f, 0));
    t.physics.SetGravity(c.worldGravity);
    GameObject& object = t.Object("stone", Vec3(0, 100, 0));
    t.Sphere(object, 0.5f);
    Rigidbody& body = t.Body(object);
    body.SetUseGravity(c.useGravity);
    body.SetAngularDrag(0.0f);
    const int steps = 50;
    t.Steps(steps);
    const Vec3 g = c.useGravity ? c.worldGravity : Vec3(0.0f);
    // One step of exactly 0.02 s per fixed step, velocity first: v_n = n g dt, y_n = g dt^2 n (n + 1) / 2.
    ExpectNear(body.Velocity(), g * (Step * steps), 1e-3f, "velocity");
    // The 50 steps make 1 s, so the default row expects a speed of 9.81 and a fall of 9.81 *
    // 0.0004 * 1275 = 5.003. The continuous formula g t^2 / 2 gives 4.905, which the tolerance
    // rejects.
    ExpectNear(object.GetTransform().Position() - Vec3(0, 100, 0), g * (Step * Step * steps * (steps + 1) / 2.0f),
               1e-3f, "position");
}

INSTANTIATE_TEST_SUITE_P(Table, Gravity,
                         ::testing::Values(GravityCase{"Default", true, Vec3(0, -9.81f, 0)},
                                           GravityCase{"Off", false, Vec3(0, -9.81f, 0)},
                                           GravityCase{"Sideways", true, Vec3(3, 0, 0)}),
                         CaseName());

TEST(Rigidbody, ARestingBodyFallsAsleepAndAForceWakesIt) {
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0, -0.5f, 0));
    t.Box(floor, Vec3(20, 1, 20));
    // The floor's top and the crate's underside are both at y = 0, so the crate starts at rest
    // instead of dropping.
    GameObject& crate = t.Object("crate", Vec3(0, 0.5f, 0));
    t.Box(crate, Vec3(1.0f));
    Rigidbody& body = t.Body(crate);
    body.SetUseGravity(true);
    t.Steps(200);
    ASSERT_TRUE(body.IsSleeping()) << "at rest for 4 s";
    const Vec3 restingAt = crate.GetTransform().Position();
    t.Steps(10);
    // Compared exactly, because a sleeping body must not creep.
    EXPECT_EQ(crate.GetTransform().Position(), restingAt);

    for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
        // The previous round left the crate moving, so this brings each mode back to the same
        // start: asleep and at a standstill.
        body.Sleep();
        ASSERT_TRUE(body.IsSleeping());
        const float x = crate.GetTransform().Position().x;
        body.AddForce(Vec3(50, 0, 0), mode);
        // Checked before the step, so AddForce itself has to wake the body.
        EXPECT_FALSE(body.IsSleeping()) << "woken by mode " << static_cast<int>(mode);
        t.Steps(2);
        EXPECT_GT(crate.GetTransform().Position().x, x) << "moved by mode " << static_cast<int>(mode);
    }
}

TEST(Rigidbody, SleepStopsTheBodyUntilWokenUp) {
    PhysicsTestWorld t;
    GameObject& object = t.Object("ship", Vec3(0.0f));
    t.Box(object, Vec3(1.0f));
    Rigidbody& body = t.Body(object);
    body.SetUseGravity(true);
    body.SetVelocity(Vec3(5, 0, 0));
    t.Steps(2);
    // Stops the body on the spot, with gravity on and nothing beneath it, so staying in place can
    // only come from being asleep.
    body.Sleep();
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    const Vec3 at = object.GetTransform().Position();
    t.Steps(10);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(object.GetTransform().Position(), at) << "asleep in the air: gravity waits";
    body.WakeUp();
    t.Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    // Ten steps of falling from rest give 9.81 * 0.0004 * 55 = 0.216, about twice the threshold.
    EXPECT_LT(object.GetTransform().Position().y, at.y - 0.1f);
}

// ---- Placement --------------------------------------------------------------------------------

TEST(Rigidbody, SettingThePlacementTeleportsAndKeepsTheVelocity) {
    PhysicsTestWorld t;
    GameObject& object = t.Object("ship", Vec3(0.0f));
    t.Box(object, Vec3(1.0f));
    Rigidbody& body = t.Body(object);
    body.SetVelocity(Vec3(0, 0, 10));
    t.Steps(3);
    body.SetPosition(Vec3(5, 5, 5));
    body.SetRotation(Math::Euler(0, 0, 30));
    t.Steps(1);
    // One step adds 10 * 0.02 = 0.2 to the new place, so z is 5.2. The distance covered before the
    // jump must not come back.
    ExpectNear(object.GetTransform().Position(), Vec3(5, 5, 5 + 10 * Step), 1e-4f, "moved on from the new place");
    EXPECT_NEAR(object.GetTransform().EulerAngles().z, 30.0f, 1e-3f);
    ExpectNear(body.Velocity(), Vec3(0, 0, 10), 1e-4f, "velocity kept");

    // Through the transform of a parent: the ship sits under a moving track.
    GameObject& track = t.Object("track", Vec3(0.0f));
    // The track sits unturned at the origin, so attaching the ship leaves it where it is and only
    // the later move of the track shifts it.
    object.GetTransform().SetParent(&track.GetTransform());
    const Vec3 before = object.GetTransform().Position();
    track.GetTransform().SetPosition(Vec3(100, 0, 0));
    t.Steps(1);
    ExpectNear(object.GetTransform().Position(), before + Vec3(100, 0, 10 * Step), 1e-3f, "moved with its parent");
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
    PhysicsTestWorld t;
    GameObject& paddle = t.Object("paddle", Vec3(-3, 0, 0));
    t.Box(paddle, Vec3(1, 4, 4));
    Rigidbody& kinematic = t.Body(paddle);
    kinematic.SetKinematic(true);
    kinematic.SetUseGravity(true);
    GameObject& ball = t.Object("ball", Vec3(0, 0, 0));
    t.Sphere(ball, 0.5f);
    Rigidbody& free = t.Body(ball);
    t.Steps(1);
    // Large enough that a kinematic body which took this push would end far from the expected x of
    // 5.
    kinematic.AddForce(Vec3(1000, 0, 0), ForceMode::VelocityChange);
    for (int i = 0; i < 40; ++i) {
        // At 0.2 per step the paddle moves 10 units per second and gets from -3 to 5 in 40 steps.
        // Its front starts at -2.5 and the ball's near side at -0.5, so they meet after about 10
        // steps.
        paddle.GetTransform().Translate(Vec3(0.2f, 0, 0), Space::World);
        t.Steps(1);
    }
    EXPECT_NEAR(paddle.GetTransform().Position().x, 5.0f, 1e-4f) << "forces and gravity leave it alone";
    EXPECT_NEAR(paddle.GetTransform().Position().y, 0.0f, 1e-6f);
    EXPECT_GT(ball.GetTransform().Position().x, 5.4f) << "pushed ahead of the paddle";
    EXPECT_GT(free.Velocity().x, 5.0f);

    kinematic.SetKinematic(false);  // now gravity and forces count
    // The same kind of push counts now: 10 units per second for 0.2 s make about 2 units along z,
    // while gravity pulls the paddle down by about 0.2.
    kinematic.AddForce(Vec3(0, 0, 10), ForceMode::VelocityChange);
    t.Steps(10);
    EXPECT_LT(paddle.GetTransform().Position().y, -0.1f);
    EXPECT_GT(paddle.GetTransform().Position().z, 1.0f);
}

TEST(Rigidbody, SettingsAndMotionSurviveDeactivation) {
    PhysicsTestWorld t;
    GameObject& object = t.Object("missile", Vec3(0.0f));
    t.Sphere(object, 0.5f);
    Rigidbody& body = t.Body(object);
    body.SetVelocity(Vec3(0, 0, 7));
    t.Steps(1);
    object.SetActive(false);
    // The velocity stays readable while the object is inactive, and the next line changes it in
    // that state.
    EXPECT_EQ(body.Velocity(), Vec3(0, 0, 7));
    body.SetVelocity(Vec3(0, 0, 3));
    const float z = object.GetTransform().Position().z;
    t.Steps(3);
    EXPECT_EQ(object.GetTransform().Position().z, z) << "not simulated while inactive";
    object.SetActive(true);
    t.Steps(1);
    // The step adds 3 * 0.02 = 0.06, so the speed set while inactive applies and not the earlier
    // 7.
    EXPECT_NEAR(object.GetTransform().Position().z, z + 3 * Step, 1e-5f);
}

}  // namespace
}  // namespace starlane
