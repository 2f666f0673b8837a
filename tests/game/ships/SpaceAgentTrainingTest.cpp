// The ship as the agent framework sees it: the observation vector and the training rewards.
#include <gtest/gtest.h>

#include "ShipFixture.h"
#include "engine/agents/VectorSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailEffect.h"
#include "game/core/Tags.h"

namespace starlane {
namespace {

using testing::ShipFixture;
using testing::StraightLevel;

// Gates stand at z = 0, 200, ...; their triggers are 2 thick, so a ray's swept sphere (radius
// 0.5) meets gate 1 at 125 units when the ship is 126.5 short of its centre.
constexpr float ShipZ = 200.0f - 126.5f;

Vec3 Along(float degrees, float distance) {
    const float radians = degrees * Math::Deg2Rad;
    return Vec3(std::cos(radians), 0.0f, std::sin(radians)) * distance;
}

TEST(SpaceAgentObservations, LayoutBeforeKnownObstacles) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, ShipZ));
    ship.NextCheckpointIndex = 1;
    const Vec3 at = ship.GetTransform().Position();
    // An "Untagged" rock to the right on the 60-degree ray: the sphere meets it at 100 - 5 - 0.5.
    GameObject& rock = fixture.world.CreateObject("Rock");
    rock.GetTransform().SetPosition(at + Along(60.0f, 100.0f));
    rock.AddComponent<SphereCollider>(5.0f);
    // Another ship to the left on the 120-degree ray.
    fixture.AddShip(at + Along(120.0f, 80.0f));
    fixture.world.Frame(0.02);

    struct Ray {
        int group;  // 0: A (+70), 1: B (-70), 2: C (flat)
        int ray;    // in the group's angle order
        float slots[4];
    };
    const float rockDistance = (100.0f - 5.0f - 0.5f) / 250.0f;
    const Ray seen[] = {
        {2, 0, {1, 0, 0, rockDistance}},  // C 60: the rock
        {2, 3, {0, 1, 0, 0.5f}},          // C 90: the checkpoint ahead
        {2, 6, {0, 0, 0, 0}},             // C 120: the other ship
    };
    const int groupStart[] = {3, 15, 27};
    std::vector<float> expected(55, 0.0f);
    expected[2] = 126.5f;  // the next checkpoint, straight ahead in the ship's frame
    for (int slot = 3; slot < 55; slot += 4) expected[static_cast<std::size_t>(slot + 2)] = 1.0f;  // misses
    for (const Ray& r : seen) {
        for (int s = 0; s < 4; ++s)
            expected[static_cast<std::size_t>(groupStart[r.group] + 4 * r.ray + s)] = r.slots[s];
    }

    VectorSensor sensor;
    ship.Observe(sensor);
    ASSERT_EQ(sensor.Size(), 55);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(sensor.Values()[i], expected[i], 5e-3f) << "observation " << i;
    }

    SpaceAgent& player = fixture.AddShip(at + Vec3(0, 0, 20), Tags::Player);
    VectorSensor none;
    player.Observe(none);
    EXPECT_EQ(none.Size(), 0) << "a player ship appends nothing";
}

// The groups come in the order up (+70), down (-70), flat: a slab above the ship is seen only by
// the first group's rays, one below only by the second's.
TEST(SpaceAgentObservations, RayGroupsUpThenDownThenFlat) {
    struct Case {
        const char* label;
        float slabY;        // centre of a 40-thick slab across the track
        int groupThatHits;  // 0: A, 1: B
    };
    // The rays climb or fall 70 over 250 across the track: the swept sphere (radius 0.5) meets the
    // slab's face 20 units up or down after 19.5 / sin(atan(70 / 250)) units.
    const float slope = 70.0f / std::sqrt(70.0f * 70.0f + 250.0f * 250.0f);
    const float hitDistance = (19.5f / slope) / 250.0f;
    for (Case c : {Case{"slab above", 40.0f, 0}, Case{"slab below", -40.0f, 1}}) {
        ShipFixture fixture(StraightLevel(10));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, ShipZ));
        ship.NextCheckpointIndex = 1;
        GameObject& slab = fixture.world.CreateObject("Slab");
        slab.GetTransform().SetPosition(ship.GetTransform().Position() + Vec3(0, c.slabY, 75));
        slab.AddComponent<BoxCollider>(Vec3(300, 40, 70));
        fixture.world.Frame(0.02);
        VectorSensor sensor;
        ship.Observe(sensor);
        ASSERT_EQ(sensor.Size(), 55);
        std::span<const float> v = sensor.Values();
        for (int group = 0; group < 2; ++group) {
            for (int ray = 0; ray < 3; ++ray) {
                const std::size_t at = static_cast<std::size_t>(3 + 12 * group + 4 * ray);
                const bool hit = group == c.groupThatHits;
                SCOPED_TRACE(std::string(c.label) + ", group " + std::to_string(group) + " ray " + std::to_string(ray));
                EXPECT_FLOAT_EQ(v[at], hit ? 1.0f : 0.0f) << "Untagged";
                EXPECT_FLOAT_EQ(v[at + 2], hit ? 0.0f : 1.0f) << "miss";
                EXPECT_NEAR(v[at + 3], hit ? hitDistance : 0.0f, 5e-3f) << "distance";
            }
        }
        EXPECT_FLOAT_EQ(v[27 + 4 * 3 + 1], 1.0f) << "the flat group's middle ray still sees the checkpoint";
        EXPECT_FLOAT_EQ(v[27 + 4 * 3], 0.0f) << "and not the slab";
    }
}

// Runs `steps` fixed steps with the ship frozen in place, so the step count moves and nothing else.
void StepFrozen(ShipFixture& fixture, SpaceAgent& ship, int steps) {
    ship.FreezeAgent();
    for (int i = 0; i < steps; ++i) fixture.world.Frame(0.02);
}

// One decision step of a ship that stays where it is (its body locked by the freeze).
void ActInPlace(SpaceAgent& ship) {
    ship.frozen = false;
    const float none[2] = {0.0f, 0.0f};
    ship.Act(none);
    ship.frozen = true;
}

TEST(SpaceAgentRewards, CheckpointDeadlineAndTimeout) {
    ShipFixture fixture(StraightLevel(31, true));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
    StepFrozen(fixture, ship, 1000);
    ASSERT_EQ(ship.StepCount(), 1000);
    const float before = ship.CumulativeReward();
    ship.GotCheckpoint();
    EXPECT_FLOAT_EQ(ship.CumulativeReward() - before, 1.0f);
    EXPECT_FLOAT_EQ(ship.nextStepTimeout, 1300.0f);

    StepFrozen(fixture, ship, 300);
    ActInPlace(ship);
    EXPECT_EQ(ship.resetCount, 0) << "step 1300 is still in time";
    StepFrozen(fixture, ship, 1);
    ASSERT_EQ(ship.StepCount(), 1301);
    ActInPlace(ship);
    EXPECT_FLOAT_EQ(ship.CumulativeReward() - before, 0.5f) << "the timeout costs 0.5";
    EXPECT_EQ(ship.resetCount, 1);
    EXPECT_FLOAT_EQ(ship.nextStepTimeout, 1601.0f);
}

TEST(SpaceAgentRewards, FirstEpisodeGetsAFullDeadline) {
    ShipFixture fixture(StraightLevel(31, true));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
    EXPECT_FLOAT_EQ(ship.nextStepTimeout, 300.0f) << "the deadline starts at the step count plus stepTimeout";
    StepFrozen(fixture, ship, 300);
    ActInPlace(ship);
    EXPECT_EQ(ship.resetCount, 0) << "no penalty before the first deadline";
    EXPECT_FLOAT_EQ(ship.CumulativeReward(), 0.0f);
    StepFrozen(fixture, ship, 1);
    ActInPlace(ship);
    EXPECT_EQ(ship.resetCount, 1) << "the timeout still comes 300 steps without a checkpoint";
}

TEST(SpaceAgentRewards, LapPaysTwoAndRestartsAtTheFirstCheckpoint) {
    ShipFixture fixture(StraightLevel(31, true));  // 30 gates
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
    ship.ThawAgent();
    ship.NextCheckpointIndex = 29;
    ship.GotCheckpoint();
    EXPECT_FLOAT_EQ(ship.CumulativeReward(), 2.0f);
    EXPECT_EQ(ship.NextCheckpointIndex, 0);
    EXPECT_TRUE(ship.frozen) << "the explosion reset holds the ship";
    EXPECT_EQ(ship.resetCount, 1);
    const double lapAt = fixture.world.GetTime().Seconds();
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > lapAt + 0.95; }, 200);
    EXPECT_TRUE(ship.frozen) << "for a second";
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > lapAt + 1.05; }, 200);
    EXPECT_FALSE(ship.frozen) << "then released";
}

// The reset hook levels and stills the ship, stops its trail, has the track place it again and,
// in training, renews the deadline; the done hook only has the track place it.
TEST(SpaceAgentRewards, ResetAndDoneHooksPlaceTheShipAgain) {
    for (bool done : {false, true}) {
        ShipFixture fixture(StraightLevel(31, true));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
        ship.ThawAgent();
        StepFrozen(fixture, ship, 40);
        ship.ThawAgent();
        Rigidbody& body = *ship.GetComponent<Rigidbody>();
        ship.GetTransform().SetPosition(Vec3(30, 20, 3000));
        ship.GetTransform().SetRotation(Math::Euler(0, 0, 30));
        body.SetVelocity(Vec3(5, 0, 50));
        ship.NextCheckpointIndex = 12;
        ASSERT_TRUE(ship.trail->IsEmitting());
        if (done) {
            ship.EpisodeDone();
        } else {
            ship.ResetShip();
        }
        const Vec3 at = ship.GetTransform().Position();
        bool placed = false;
        for (const Ref<Transform>& start : fixture.Area().startPositions)
            placed = placed || glm::length(start->Position() - at) < 1e-3f;
        if (ship.NextCheckpointIndex >= 1) {
            const Vec3 gate = fixture.Area()
                                  .Checkpoints[static_cast<std::size_t>(ship.NextCheckpointIndex - 1)]
                                  ->GetTransform()
                                  .Position();
            placed = placed || glm::length(gate - at) < 1e-2f;
        }
        EXPECT_TRUE(placed) << (done ? "done" : "reset")
                            << " hook: on a start or at the gate before the next checkpoint";
        if (!done) {
            EXPECT_EQ(ship.GetTransform().Rotation(), Math::Identity());
            EXPECT_EQ(body.Velocity(), Vec3(0.0f));
            EXPECT_FALSE(ship.trail->IsEmitting());
            EXPECT_FLOAT_EQ(ship.nextStepTimeout, static_cast<float>(ship.StepCount() + 300));
        }
    }
}

TEST(SpaceAgentRewards, CollisionsCostAndResetInTrainingOnly) {
    struct Case {
        bool training;
        const char* tag;
        float reward;
        int resets;
    };
    for (Case c : {Case{true, "left", -1.0f, 1}, Case{true, "rigth", -1.0f, 1}, Case{true, "right", 0.0f, 0},
                   Case{true, "down", -0.5f, 1}, Case{true, "Untagged", -0.5f, 1}, Case{true, "bottom", 0.0f, 0},
                   Case{true, "agent", 0.0f, 0}, Case{false, "left", 0.0f, 0}, Case{false, "rigth", 0.0f, 0},
                   Case{false, "down", 0.0f, 0}, Case{false, "Untagged", 0.0f, 0}}) {
        ShipFixture fixture(StraightLevel(10, c.training));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
        GameObject& wall = fixture.world.CreateObject("Wall");
        wall.SetTag(c.tag);
        Collision hit;
        hit.gameObject = &wall;
        ship.OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(ship.CumulativeReward(), c.reward) << c.tag << " training " << c.training;
        EXPECT_EQ(ship.resetCount, c.resets) << c.tag << " training " << c.training;
    }
}

TEST(SpaceAgentRewards, MaximumStepsInTrainingAndInPlay) {
    for (bool training : {true, false}) {
        ShipFixture fixture(StraightLevel(10, training));
        EXPECT_EQ(fixture.AddShip(Vec3(0, 0, 100)).MaxStep(), training ? 20000 : 0);
    }
}

}  // namespace
}  // namespace starlane
