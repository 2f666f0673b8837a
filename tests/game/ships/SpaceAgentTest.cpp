#include <gtest/gtest.h>

#include "ShipFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Tags.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpaceAcademy.h"

namespace starlane {
namespace {

using testing::ShipFixture;
using testing::StraightLevel;

void Act(SpaceAgent& ship, float pitch, float yaw) {
    const float actions[2] = {pitch, yaw};
    ship.Act(actions);
}

TEST(SpaceAgent, ActionDecoding) {
    struct Case {
        float value;
        float decoded;
    };
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60));
    for (Case c : {Case{2.0f, -1.0f}, Case{1.995f, -1.0f}, Case{1.98f, 1.98f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f},
                   Case{-1.0f, -1.0f}}) {
        Act(ship, c.value, c.value);
        EXPECT_FLOAT_EQ(ship.pitchChange, c.decoded) << c.value;
        EXPECT_FLOAT_EQ(ship.yawChange, c.decoded) << c.value;
    }
}

TEST(SpaceAgent, FrozenShipIgnoresActions) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -40));  // within 50 of gate 0
    ASSERT_TRUE(ship.frozen) << "initialisation freezes";
    const Vec3 before = ship.GetTransform().Position();
    for (int i = 0; i < 100; ++i) {
        fixture.world.Frame(0.02);  // the academy's own steps hand it zero actions
        Act(ship, 1.0f, 2.0f);
    }
    EXPECT_EQ(ship.GetTransform().Position(), before);
    EXPECT_EQ(ship.zPosition, 0);
    EXPECT_EQ(ship.NextCheckpointIndex, 0);
    EXPECT_FLOAT_EQ(ship.pitchChange, 1.0f);
    EXPECT_FLOAT_EQ(ship.yawChange, -1.0f);
}

TEST(SpaceAgent, ClampAngle) {
    struct Case {
        float angle, from, to, expected;
    };
    for (Case c : {Case{-10, -50, 50, 350}, Case{300, -50, 50, 310}, Case{60, -50, 50, 50}, Case{20, -50, 50, 20},
                   Case{200, -40, 40, 320}, Case{-100, -50, 50, 310}}) {
        EXPECT_FLOAT_EQ(SpaceAgent::ClampAngle(c.angle, c.from, c.to), c.expected) << c.angle;
    }
}

TEST(SpaceAgent, BankSettlesAtTheLimitAndLevelsOut) {
    ShipFixture fixture(StraightLevel(40));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60), Tags::Player);  // no smoothing
    ship.ThawAgent();
    float deepest = 360.0f;
    for (int i = 0; i < 150; ++i) {
        Act(ship, 0.0f, 1.0f);
        float bank = ship.GetTransform().EulerAngles().z;
        deepest = std::min(deepest, bank > 180.0f ? bank : 360.0f);
    }
    EXPECT_NEAR(ship.GetTransform().EulerAngles().z, 310.0f, 1e-2f) << "yaw +1 banks to -50";
    EXPECT_GE(deepest, 310.0f - 1e-2f) << "never past the limit";
    EXPECT_FLOAT_EQ(ship.moveVector.x, ship.yawSpeed);
    for (int i = 0; i < 300; ++i) Act(ship, 0.0f, 0.0f);
    float bank = ship.GetTransform().EulerAngles().z;
    EXPECT_LT(std::fabs(bank > 180.0f ? bank - 360.0f : bank), 0.5f) << "no yaw levels the ship";
}

TEST(SpaceAgent, ArrivalRadiusInPlayAndInTraining) {
    struct Case {
        bool training;
        float distance;
        bool counts;
    };
    for (Case c :
         {Case{false, 49.9f, true}, Case{false, 50.1f, false}, Case{true, 0.4f, true}, Case{true, 0.6f, false}}) {
        ShipFixture fixture(StraightLevel(10, c.training));
        // Gate 3 stands at z 600; the ship waits just short of it, clear of every trigger.
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 600.0f - c.distance));
        ship.NextCheckpointIndex = 3;
        ship.ThawAgent();
        ship.nextStepTimeout = 1e9f;
        Act(ship, 0.0f, 0.0f);
        EXPECT_EQ(ship.NextCheckpointIndex, c.counts ? 4 : 3) << "training " << c.training << " at " << c.distance;
    }
}

TEST(SpaceAgent, VectorToNextCheckpointClampsToTheFinish) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 1000));
    ship.NextCheckpointIndex = 40;
    Vec3 toFinish = ship.VectorToNextCheckpoint();
    EXPECT_EQ(ship.NextCheckpointIndex, 8) << "the index is written back";
    EXPECT_NEAR(toFinish.z, 600.0f, 1e-3f);
}

TEST(SpaceAgent, HandicapSlowsOpponentsTwoThirdsThrough) {
    struct Case {
        int waypoints;  // gates = waypoints - 1 on an open path
        const char* tag;
        int slowAt;  // index at which baseSpeed drops; 0: never
    };
    for (Case c : {Case{31, "agent", 20}, Case{11, "agent", 6}, Case{31, "player", 0}}) {
        ShipFixture fixture(StraightLevel(c.waypoints));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60), c.tag);
        int slowedAt = 0;
        for (int i = 0; i < c.waypoints - 1; ++i) {
            ship.GotCheckpoint();
            if (slowedAt == 0 && ship.baseSpeed < 100.0f) slowedAt = ship.NextCheckpointIndex;
        }
        EXPECT_EQ(slowedAt, c.slowAt) << c.waypoints << " " << c.tag;
        if (c.slowAt != 0) {
            EXPECT_FLOAT_EQ(ship.baseSpeed, 98.0f) << "once only";
        }
    }
}

TEST(SpaceAgent, BoostSmashesObstaclesAndPushesOnlyLooseProps) {
    ShipFixture fixture(StraightLevel(10));
    World& world = fixture.world;
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    GameObject& broken = world.CreateTemplate("pieces");
    world.CreateObject("piece", &broken.GetTransform());
    GameObject& rock = world.CreateObject("rock");
    rock.GetTransform().SetPosition(Vec3(0, 0, 360));
    rock.AddComponent<SphereCollider>(2.0f);
    rock.AddComponent<Destructible>().destroyedVersion = &broken;
    GameObject& far = world.CreateObject("far rock");
    far.GetTransform().SetPosition(Vec3(0, 0, 420));
    far.AddComponent<SphereCollider>(2.0f);
    far.AddComponent<Destructible>();

    std::vector<std::pair<std::string, Rigidbody*>> bodies;
    for (const std::string& tag : {Tags::Untagged, Tags::Agent, Tags::Player, Tags::Misil, Tags::Present}) {
        GameObject& prop = world.CreateObject("prop-" + tag);
        prop.SetTag(tag);
        prop.GetTransform().SetPosition(Vec3(10, 0, 330));
        prop.AddComponent<SphereCollider>(1.0f);
        Rigidbody& body = prop.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        bodies.emplace_back(tag, &body);
    }
    Ref<GameObject> rockHandle(rock);
    ship.StartRoutine(ship.Booster(0.5f));
    EXPECT_TRUE(ship.boost);
    world.Frame(0.02);
    EXPECT_FALSE(rockHandle) << "smashed in the first frame";
    EXPECT_NE(world.Find("pieces"), nullptr) << "replaced by its broken version";
    EXPECT_NE(world.Find("far rock"), nullptr) << "120 units away: out of reach";
    world.RunFrames(5, 0.02);
    for (const auto& [tag, body] : bodies) {
        if (tag == Tags::Untagged) {
            EXPECT_GT(glm::length(body->Velocity()), 1.0f) << "a loose prop is pushed";
        } else {
            EXPECT_EQ(body->Velocity(), Vec3(0.0f)) << tag << " is never pushed";
        }
    }
    world.RunFrames(30, 0.02);
    EXPECT_FALSE(ship.boost) << "the boost ends";
}

TEST(SpaceAgent, BoostEndingDuringFeverModeKeepsTheFlag) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    ship.feverMode->SetActive(true);
    ship.StartRoutine(ship.Booster(0.1f));
    fixture.world.RunFrames(20, 0.02);
    EXPECT_TRUE(ship.boost);
}

TEST(SpaceAgent, CrashSequence) {
    ShipFixture fixture(StraightLevel(10));
    World& world = fixture.world;
    SpaceAgent& ship = fixture.AddShip(Vec3(0, -5, 300));
    ship.ThawAgent();
    GameObject& missile = world.CreateObject("missile");
    Component& caller = missile.AddComponent<SpaceAcademy>();  // any component can run the routine
    caller.StartRoutine(ship.CrashAgent(ship.GetTransform().Position()));
    EXPECT_TRUE(ship.crashing);
    EXPECT_TRUE(ship.frozen);
    EXPECT_FLOAT_EQ(ship.baseSpeed, 0.0f);
    EXPECT_FALSE(ship.GetComponent<BoxCollider>()->Enabled());
    const float startY = ship.GetTransform().Position().y;
    world.RunFrames(39, 0.02);
    EXPECT_TRUE(ship.meshObject->ActiveSelf());
    EXPECT_NEAR(ship.GetTransform().Position().y - startY, 39 * 1.0f, 1e-3f)
        << "below y = 0 it rises 2|y|/10 per frame";
    world.Frame(0.02);
    EXPECT_FALSE(ship.meshObject->ActiveSelf());
    EXPECT_TRUE(ship.explosionEffect->ActiveSelf());
    world.RunFrames(49, 0.02);
    EXPECT_TRUE(ship.GetGameObject().ActiveSelf()) << "1 s of explosion first";
    world.Frame(0.02);
    EXPECT_FALSE(ship.GetGameObject().ActiveSelf());
    EXPECT_TRUE(ship.meshObject->ActiveSelf());
    EXPECT_FALSE(ship.explosionEffect->ActiveSelf());
    EXPECT_FALSE(ship.crashing);
}

TEST(SpaceAgent, SecondCrashOnlyDisablesTheColliderAgain) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    GameObject& missile = fixture.world.CreateObject("missile");
    Component& caller = missile.AddComponent<SpaceAcademy>();
    caller.StartRoutine(ship.CrashAgent(Vec3(0, 0, 300)));
    fixture.world.RunFrames(10, 0.02);
    const Vec3 at = ship.GetTransform().Position();
    ship.GetComponent<BoxCollider>()->SetEnabled(true);
    RoutineHandle second = caller.StartRoutine(ship.CrashAgent(at));
    EXPECT_TRUE(second.Done());
    EXPECT_FALSE(ship.GetComponent<BoxCollider>()->Enabled());
    fixture.world.Frame(0.02);
    // The first crash drifts 100 x 0.02 / 10 = 0.2 along z per frame; a second would double it.
    EXPECT_NEAR(ship.GetTransform().Position().z - at.z, 0.2f, 0.01f) << "only the first crash moves the ship";
}

TEST(SpaceArea, ResetPlacementTakesBothBranches) {
    ShipFixture fixture(StraightLevel(31));  // 30 gates
    SpaceArea& area = fixture.Area();
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60));
    int startBranch = 0;
    int gateBranch = 0;
    for (int i = 0; i < 200; ++i) {
        ship.NextCheckpointIndex = 0;
        ship.GetTransform().SetLocalRotation(Math::Euler(0, 0, 30));
        area.ResetAgentPosition(ship, false);
        EXPECT_EQ(ship.GetTransform().LocalRotation(), Math::Identity());
        const Vec3 at = ship.GetTransform().Position();
        if (ship.NextCheckpointIndex == 0) {
            ++startBranch;
            bool onStart = false;
            for (const Ref<Transform>& start : area.startPositions)
                onStart = onStart || glm::length(start->Position() - at) < 1e-3f;
            EXPECT_TRUE(onStart);
        } else {
            ++gateBranch;
            EXPECT_GE(ship.NextCheckpointIndex, 1);
            EXPECT_LE(ship.NextCheckpointIndex, 26);
            Vec3 gate =
                area.Checkpoints[static_cast<std::size_t>(ship.NextCheckpointIndex - 1)]->GetTransform().Position();
            EXPECT_LT(glm::length(gate - at), 1e-2f) << "at the gate before its next checkpoint";
        }
    }
    EXPECT_GT(startBranch, 60);
    EXPECT_GT(gateBranch, 60);
}

}  // namespace
}  // namespace starlane
