/*
 * Exercises a ship from its single decision step to its full crash sequence, and also the
 * obstacles it breaks and the area's reset placement. Most tests build a straight track with
 * ShipFixture, add a ship, thaw it and hand it actions through Act, while those that need
 * opponents, the profile or the race state use RaceFixture. A new ship starts frozen, so a test of
 * flight has to call ThawAgent first. Act alone makes one decision step; thrust, trails and
 * routines move on when the world runs frames. Tagging a ship as the player turns input smoothing
 * off, which several tests use to get exact values.
 */
#include <gtest/gtest.h>

#include "../race/RaceFixture.h"
#include "ShipFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailEffect.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/flow/Player.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpaceAcademy.h"

namespace starlane {
namespace {

using testing::ShipFixture;
using testing::StraightLevel;

// Makes one decision step directly, without waiting for the academy. The order matters: pitch is
// the first action and yaw the second.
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
        // Acting after the frame makes these the last inputs the ship receives, so the decoded
        // values checked below come from this call and not from the academy's zeros.
        Act(ship, 1.0f, 2.0f);
    }
    EXPECT_EQ(ship.GetTransform().Position(), before);
    EXPECT_EQ(ship.zPosition, 0);
    // The ship is within arrival range of gate 0, so an unchanged index shows that a frozen ship
    // skips the arrival check as well as the movement.
    EXPECT_EQ(ship.NextCheckpointIndex, 0);
    EXPECT_FLOAT_EQ(ship.pitchChange, 1.0f);
    EXPECT_FLOAT_EQ(ship.yawChange, -1.0f);
}

// An opponent eases each applied input toward the commanded one by 2 per second, without
// overshooting; any other ship applies its commands at once.
TEST(SpaceAgent, OpponentsSmoothTheirInputsAtTwoPerSecond) {
    struct Case {
        const char* tag;
        int steps;
        float applied;  // fraction of the commanded inputs applied after `steps` steps; -1: 2 x dt x steps
    };
    // At 60 frames a second one step applies about 0.033 and ten about 0.33. A hundred would come
    // to 3.3 without the stop at the commanded value, so the expected fraction there is 1.
    for (Case c :
         {Case{"agent", 1, -1.0f}, Case{"agent", 10, -1.0f}, Case{"agent", 100, 1.0f}, Case{"player", 1, 1.0f}}) {
        ShipFixture fixture(StraightLevel(40));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60), c.tag);
        ship.ThawAgent();
        const float dt = fixture.world.GetTime().DeltaTime();
        ASSERT_GT(dt, 0.0f);
        for (int i = 0; i < c.steps; ++i) Act(ship, 1.0f, 1.0f);
        const float applied = c.applied < 0.0f ? 2.0f * dt * static_cast<float>(c.steps) : c.applied;
        // Guards the table itself: the linear formula holds only until the full input is reached.
        ASSERT_LT(applied, 1.0f + 1e-6f);
        EXPECT_NEAR(ship.smoothPitchChange, applied, 1e-5f) << c.tag << " after " << c.steps;
        EXPECT_NEAR(ship.smoothYawChange, applied, 1e-5f) << c.tag << " after " << c.steps;
        // rollChange is the command and takes its full value in the first step; the easing shows
        // in smoothRollChange.
        EXPECT_FLOAT_EQ(ship.rollChange, -1.0f) << "yaw +1 banks at rate -1";
        EXPECT_NEAR(ship.smoothRollChange, -applied, 1e-5f) << c.tag << " after " << c.steps;
        EXPECT_NEAR(ship.moveVector.x, applied * ship.yawSpeed, 1e-3f) << "the drift uses the applied yaw";
        EXPECT_NEAR(ship.moveVector.y, applied * ship.pitchSPeed, 1e-3f) << "the drift uses the applied pitch";
    }
}

// At each decision step zPosition is the ship's world z rounded to the nearest whole number,
// halves to even.
TEST(SpaceAgent, ZPositionRoundsHalvesToEven) {
    struct Case {
        float z;
        int rounded;
    };
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again. Rounding
    // halves away from zero would give 1 for the first and 3 for the last.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{2.4f, 2}, Case{2.6f, 3}, Case{-0.5f, 0},
                   Case{-1.5f, -2}, Case{-2.6f, -3}, Case{401.5f, 402}}) {
        ShipFixture fixture(StraightLevel(10));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, c.z));
        // A value no case expects, so the check fails if the step does not write zPosition.
        ship.zPosition = 999;
        ship.ThawAgent();
        Act(ship, 0.0f, 0.0f);
        // No world frame runs after the step, so the position compared is the one the step
        // rounded.
        ASSERT_FLOAT_EQ(ship.GetTransform().Position().z, c.z) << "the step itself does not move along z";
        EXPECT_EQ(ship.zPosition, c.rounded) << c.z;
    }
}

// Initialisation puts the ship's own model instance in place, shows its name, clears the trail
// and freezes; it runs again each time the ship's object is enabled.
TEST(SpaceAgent, InitialisationPlacesTheModelShowsTheNameAndClearsTheTrail) {
    ShipFixture fixture(StraightLevel(10));
    // The name, label and model are set on the template before AddShip, because initialisation
    // reads them while the copy is being made ready.
    SpaceAgent& templateShip = *fixture.shipTemplate->GetComponent<SpaceAgent>();
    templateShip.agentName = "Vega";
    GameObject& label = fixture.world.CreateObject("Label", &fixture.shipTemplate->GetTransform());
    label.AddComponent<ui::Text>();
    // The label starts hidden, so finding it active on the ship shows that initialisation switched
    // it on.
    label.SetActive(false);
    templateShip.playerName = &label;
    // An odd scale and offset on the source model make the reset to scale 1 and the ship's origin
    // visible.
    fixture.models.front()->GetTransform().SetLocalScale(Vec3(3.0f));
    fixture.models.front()->GetTransform().SetLocalPosition(Vec3(5, 6, 7));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    ASSERT_TRUE(ship.meshObject);
    EXPECT_NE(ship.meshObject.Get(), fixture.models.front().Get()) << "its own instance";
    EXPECT_EQ(ship.meshObject->GetTransform().Parent(), &ship.GetTransform());
    EXPECT_EQ(ship.meshObject->GetTransform().LocalScale(), Vec3(1.0f));
    EXPECT_EQ(ship.meshObject->GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_TRUE(ship.meshObject->ActiveSelf());
    ASSERT_TRUE(ship.playerName);
    EXPECT_TRUE(ship.playerName->ActiveSelf());
    EXPECT_EQ(ship.playerName->GetComponent<ui::Text>()->GetText(), "Vega");
    EXPECT_TRUE(ship.frozen);

    ASSERT_TRUE(ship.trail);
    ship.ThawAgent();
    // At 50 units a second, ten frames of 0.02 s cover about 10 units, enough for the trail to
    // gain points that the later clearing can remove.
    ship.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 50));
    fixture.world.RunFrames(10, 0.02);
    ASSERT_GT(ship.trail->PointCount(), 0u) << "the trail grew while flying";
    ship.agentName = "Rigel";
    // Switching the object off and on runs initialisation again on the same ship. It has to pick
    // up the new name, empty the trail and freeze the ship, although it was flying.
    ship.GetGameObject().SetActive(false);
    ship.GetGameObject().SetActive(true);
    EXPECT_EQ(ship.trail->PointCount(), 0u) << "cleared at initialisation";
    EXPECT_FALSE(ship.trail->IsEmitting());
    EXPECT_TRUE(ship.frozen);
    EXPECT_EQ(ship.playerName->GetComponent<ui::Text>()->GetText(), "Rigel");
}

// The thrust is baseSpeed along +z, doubled by a boost: the speed gained scales with both.
TEST(SpaceAgent, ThrustScalesWithBaseSpeedAndTheBoost) {
    struct Case {
        bool boost;
        float baseSpeed;
        float ratio;  // speed gained, relative to an unboosted ship at 100
    };
    // Each run gets its own fixture, so the ships start from the same place and state and differ
    // only in the boost and base speed. Gravity is off to leave the thrust as the one force under
    // test.
    auto gained = [](bool boost, float baseSpeed) {
        ShipFixture fixture(StraightLevel(10));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
        ship.ThawAgent();
        ship.GetComponent<Rigidbody>()->SetUseGravity(false);
        ship.boost = boost;
        ship.baseSpeed = baseSpeed;
        for (int i = 0; i < 10; ++i) {
            Act(ship, 0.0f, 0.0f);
            fixture.world.Frame(0.02);
        }
        return ship.GetComponent<Rigidbody>()->Velocity();
    };
    // Comparing against a measured reference keeps the test independent of the ship's mass and
    // drag: the ratios hold whatever speed ten frames give.
    const Vec3 reference = gained(false, 100.0f);
    ASSERT_GT(reference.z, 0.0f);
    EXPECT_NEAR(reference.x, 0.0f, 1e-4f);
    // Both factors multiply: a boost at base speed 50 gives 2 x 0.5 = 1, the same speed as the
    // unboosted reference.
    for (Case c : {Case{true, 100.0f, 2.0f}, Case{false, 50.0f, 0.5f}, Case{true, 50.0f, 1.0f}}) {
        const Vec3 v = gained(c.boost, c.baseSpeed);
        EXPECT_NEAR(v.z / reference.z, c.ratio, 1e-3f) << "boost " << c.boost << ", base speed " << c.baseSpeed;
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    }
}

// One step of a ship without smoothing: the bank turns by dt x rollChange x rollSpeed, with
// rollChange -3 x (signed bank) / 50 when there is no yaw, and -yaw otherwise.
TEST(SpaceAgent, BankTurnsByTheRollCommand) {
    struct Case {
        float bank;
        float yaw;
        float rollChange;
    };
    // A bank of 330 counts as -30, so the command is -3 x -30 / 50 = 1.8 and turns the ship back
    // up to level. A bank of 30 gives -1.8, toward level from the other side.
    for (Case c : {Case{30.0f, 0.0f, -1.8f}, Case{330.0f, 0.0f, 1.8f}, Case{10.0f, 0.0f, -0.6f},
                   Case{0.0f, 1.0f, -1.0f}, Case{0.0f, -0.5f, 0.5f}}) {
        ShipFixture fixture(StraightLevel(40));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60), Tags::Player);
        ship.ThawAgent();
        ship.GetTransform().SetRotation(Math::Euler(0, 0, c.bank));
        const float dt = fixture.world.GetTime().DeltaTime();
        Act(ship, 0.0f, c.yaw);
        EXPECT_NEAR(ship.rollChange, c.rollChange, 1e-4f) << "bank " << c.bank << ", yaw " << c.yaw;
        // Euler angles are read in the range 0 to 360, so a full turn is added before the
        // remainder. With yaw 1 from level the bank goes slightly negative and is expected just
        // below 360.
        const float expected = std::fmod(c.bank + dt * c.rollChange * ship.rollSpeed + 360.0f, 360.0f);
        EXPECT_NEAR(ship.GetTransform().EulerAngles().z, expected, 1e-2f) << "bank " << c.bank << ", yaw " << c.yaw;
    }
}

TEST(SpaceAgent, ClampAngle) {
    struct Case {
        float angle, from, to, expected;
    };
    // Limits are signed but results come back in 0 to 360. An angle above 180 counts as negative:
    // 300 is -60, is held at -50 and returns as 310, while 200 is -160 and with limits of 40
    // returns as 320. A negative input within the limits is only rewritten, as -10 to 350.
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
        // The ship banks to the negative side, which reads as angles below 360. Readings up to 180
        // count as level here, otherwise the starting bank of 0 would be taken for the deepest
        // one.
        deepest = std::min(deepest, bank > 180.0f ? bank : 360.0f);
    }
    EXPECT_NEAR(ship.GetTransform().EulerAngles().z, 310.0f, 1e-2f) << "yaw +1 banks to -50";
    EXPECT_GE(deepest, 310.0f - 1e-2f) << "never past the limit";
    EXPECT_FLOAT_EQ(ship.moveVector.x, ship.yawSpeed);
    // The levelling command shrinks with the bank, so the ship approaches level ever more slowly.
    // That is why the check below allows half a degree instead of asking for exactly 0.
    for (int i = 0; i < 300; ++i) Act(ship, 0.0f, 0.0f);
    float bank = ship.GetTransform().EulerAngles().z;
    // Angles above 180 are folded to negative ones first, so 359.8 counts as 0.2 degrees from
    // level.
    EXPECT_LT(std::fabs(bank > 180.0f ? bank - 360.0f : bank), 0.5f) << "no yaw levels the ship";
}

TEST(SpaceAgent, ArrivalRadiusInPlayAndInTraining) {
    struct Case {
        bool training;
        float distance;
        bool counts;
    };
    // In play a gate counts from just under 50 units away, while in training the ship has to come
    // to about half a unit. Each pair of cases brackets its radius from both sides.
    for (Case c :
         {Case{false, 49.9f, true}, Case{false, 50.1f, false}, Case{true, 0.4f, true}, Case{true, 0.6f, false}}) {
        ShipFixture fixture(StraightLevel(10, c.training));
        // Gate 3 stands at z 600; the ship waits just short of it, clear of every trigger.
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 600.0f - c.distance));
        ship.NextCheckpointIndex = 3;
        ship.ThawAgent();
        // Pushes the step timeout far out of reach, so the distance to the gate is all that
        // decides the outcome.
        ship.nextStepTimeout = 1e9f;
        Act(ship, 0.0f, 0.0f);
        EXPECT_EQ(ship.NextCheckpointIndex, c.counts ? 4 : 3) << "training " << c.training << " at " << c.distance;
    }
}

// Ten waypoints on an open path give gates 0 to 8, the last at z 1600. An index of 40 is brought
// down to 8, and the ship at z 1000 sees the finish 600 units ahead.
TEST(SpaceAgent, VectorToNextCheckpointClampsToTheFinish) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 1000));
    ship.NextCheckpointIndex = 40;
    Vec3 toFinish = ship.VectorToNextCheckpoint();
    EXPECT_EQ(ship.NextCheckpointIndex, 8) << "the index is written back";
    EXPECT_NEAR(toFinish.z, 600.0f, 1e-3f);
}

// The vector to the next checkpoint is in the ship's own frame: a banked ship sees it turned.
TEST(SpaceAgent, VectorToNextCheckpointIsInTheShipsFrame) {
    struct Case {
        float bank;
        Vec3 expected;
    };
    // Gate 3 stands at (0, 0, 600); the ship at (100, 0, 500) sees it at (-100, 0, 100) in world axes.
    for (Case c : {Case{0.0f, Vec3(-100, 0, 100)}, Case{90.0f, Vec3(0, 100, 100)}, Case{270.0f, Vec3(0, -100, 100)},
                   Case{180.0f, Vec3(100, 0, 100)}}) {
        ShipFixture fixture(StraightLevel(10));
        SpaceAgent& ship = fixture.AddShip(Vec3(100, 0, 500));
        ship.NextCheckpointIndex = 3;
        // A bank of 90 turns the ship's y axis onto world -x, so the 100 units toward -x read as
        // +100 in y. The z part is untouched, since the turn is around that axis.
        ship.GetTransform().SetRotation(Math::Euler(0, 0, c.bank));
        const Vec3 local = ship.VectorToNextCheckpoint();
        EXPECT_NEAR(local.x, c.expected.x, 1e-3f) << "bank " << c.bank;
        EXPECT_NEAR(local.y, c.expected.y, 1e-3f) << "bank " << c.bank;
        EXPECT_NEAR(local.z, c.expected.z, 1e-3f) << "bank " << c.bank;
    }
}

TEST(SpaceAgent, HandicapSlowsOpponentsTwoThirdsThrough) {
    struct Case {
        int waypoints;  // gates = waypoints - 1 on an open path
        const char* tag;
        int slowAt;  // index at which baseSpeed drops; 0: never
    };
    // The index is two thirds of the gate count with the fraction dropped: 30 gates give 20, and
    // 10 gates give 6 from 6.67.
    for (Case c : {Case{31, "agent", 20}, Case{11, "agent", 6}, Case{31, "player", 0}}) {
        ShipFixture fixture(StraightLevel(c.waypoints));
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60), c.tag);
        int slowedAt = 0;
        // The loop goes on through the last gate, so a second reduction would show as a speed
        // below 98 in the check that follows.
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

// The handicap applies only while the profile has 10 races played or fewer; an opponent reads
// the count when it initialises, as the countdown shows it.
TEST(SpaceAgent, HandicapOnlyForProfilesWithTenRacesOrFewer) {
    struct Case {
        int racesPlayed;
        bool slows;
    };
    for (Case c : {Case{0, true}, Case{10, true}, Case{11, false}, Case{40, false}}) {
        testing::RaceFixture fixture;  // 11 gates: the handicap falls at index 7
        RaceManager& race = fixture.Race();
        // The count has to be set before the opponents are enabled, because they read it when they
        // initialise.
        race.player->racesPlayed = c.racesPlayed;
        race.SetAgentStartPosition();
        ASSERT_FALSE(race.onlyNpcAgentsList->empty());
        for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) {
            opponent->GetGameObject().SetActive(true);  // as the countdown shows it: it initialises
            // For an experienced profile `slowed` is set from the start. The flag marks the
            // handicap as already dealt with, so GotCheckpoint leaves the speed alone at the
            // seventh gate.
            EXPECT_EQ(opponent->slowed, !c.slows) << c.racesPlayed << " races played";
            const float before = opponent->baseSpeed;
            // Six gates bring the index to 6, one short of two thirds of 11 gates, which is 7
            // after dropping the fraction. The call after the loop reaches it.
            for (int i = 0; i < 6; ++i) opponent->GotCheckpoint();
            EXPECT_FLOAT_EQ(opponent->baseSpeed, before) << "not yet two thirds through";
            opponent->GotCheckpoint();
            EXPECT_FLOAT_EQ(opponent->baseSpeed, c.slows ? before * 0.98f : before) << c.racesPlayed << " races";
        }
    }
}

// What an opponent does on entering a trigger, by the trigger's tag.
TEST(SpaceAgent, OpponentTriggerTable) {
    struct Case {
        std::string tag;
        int counted;  // checkpoints counted at once
        bool boost;
        bool stops;  // the finish slow-down: disabled after 70 to 99 frames
    };
    // The finish counts no checkpoint in play but starts the slow-down. A boost gate counts as a
    // checkpoint as well, so it moves the index and sets the flag.
    for (const Case& c : {Case{Tags::Checkpoint, 1, false, false}, Case{Tags::Boost, 1, true, false},
                          Case{Tags::FinishLine, 0, false, true}, Case{Tags::Untagged, 0, false, false},
                          Case{Tags::Diamond, 0, false, false}}) {
        testing::RaceFixture fixture;
        RaceManager& race = fixture.Race();
        race.SetAgentStartPosition();
        SpaceAgent& opponent = *race.onlyNpcAgentsList->front();
        opponent.GetGameObject().SetActive(true);  // shown, still frozen: only triggers move its index
        GameObject& other = fixture.world.CreateObject("Other");
        other.SetTag(c.tag);
        BoxCollider& trigger = other.AddComponent<BoxCollider>(Vec3(1.0f));
        trigger.SetTrigger(true);
        const int next = opponent.NextCheckpointIndex;
        opponent.OnTriggerEnter(trigger);
        EXPECT_EQ(opponent.NextCheckpointIndex, next + c.counted) << c.tag;
        EXPECT_EQ(opponent.boost, c.boost) << c.tag;
        // Together with the 31 frames below this makes 100. The opponent has to be running still
        // at 69 and disabled by 100, which brackets the random delay of 70 to 99 frames.
        fixture.world.RunFrames(69);
        EXPECT_TRUE(opponent.Enabled()) << c.tag;
        fixture.world.RunFrames(31);
        EXPECT_EQ(opponent.Enabled(), !c.stops) << c.tag;
        EXPECT_FALSE(race.finished) << "an opponent's finish is not the player's";
    }
    // In training the finish line is one more checkpoint.
    ShipFixture fixture(StraightLevel(10, true));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    GameObject& finish = fixture.world.CreateObject("Finish");
    finish.SetTag(Tags::FinishLine);
    // The handler is called directly, without flying the ship to a finish, so the step from 2 to 3
    // comes from the trigger alone.
    ship.NextCheckpointIndex = 2;
    ship.OnTriggerEnter(finish.AddComponent<BoxCollider>(Vec3(1.0f)));
    EXPECT_EQ(ship.NextCheckpointIndex, 3);
}

TEST(SpaceAgent, BoostSmashesObstaclesAndPushesOnlyLooseProps) {
    ShipFixture fixture(StraightLevel(10));
    World& world = fixture.world;
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    // The template carries a name that can be searched for later, which shows that the broken
    // version was really created.
    GameObject& broken = world.CreateTemplate("pieces");
    world.CreateObject("piece", &broken.GetTransform());
    GameObject& rock = world.CreateObject("rock");
    // The near rock is 60 units from the ship and the far one 120, on either side of the boost's
    // reach of 100.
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
        // The props share one position, so distance cannot explain a difference between them and
        // the tag alone decides who is pushed.
        prop.GetTransform().SetPosition(Vec3(10, 0, 330));
        prop.AddComponent<SphereCollider>(1.0f);
        Rigidbody& body = prop.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        bodies.emplace_back(tag, &body);
    }
    // The handle turns empty when the object is destroyed, whereas the plain reference must not be
    // used after that point.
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
    // With the frames already run this makes 36 of 0.02 s, or 0.72 s, which is past the boost's
    // 0.5 s.
    world.RunFrames(30, 0.02);
    EXPECT_FALSE(ship.boost) << "the boost ends";
}

// A boost smashes obstacles up to 100 units away and pushes a loose prop with a force of 10000
// x (1 - d / 100), d its distance from the ship, from a point 10 units below the ship.
TEST(SpaceAgent, BoostReachAndPush) {
    ShipFixture fixture(StraightLevel(10));
    World& world = fixture.world;
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    std::vector<std::pair<float, Ref<GameObject>>> rocks;
    for (float distance : {95.0f, 105.0f}) {
        GameObject& rock = world.CreateObject("rock");
        // The sphere's radius of 2 is added so that its nearest surface point, not its centre,
        // lies at `distance`. The cases at 95 and 105 then bracket the reach of 100.
        rock.GetTransform().SetPosition(Vec3(0, 0, 300 + distance + 2));
        rock.AddComponent<SphereCollider>(2.0f);
        rock.AddComponent<Destructible>();
        rocks.emplace_back(distance, Ref<GameObject>(rock));
    }
    GameObject& prop = world.CreateObject("prop");
    const Vec3 propAt(10, 0, 330);
    prop.GetTransform().SetPosition(propAt);
    prop.AddComponent<SphereCollider>(1.0f);
    Rigidbody& body = prop.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    ship.StartRoutine(ship.Booster(0.5f));
    // One frame applies the force once, so the velocity read below is that of a single 0.02 s
    // step.
    world.Frame(0.02);
    for (const auto& [distance, rock] : rocks) EXPECT_EQ(!rock, distance < 100.0f) << "rock at " << distance;

    const Vec3 centre = ship.GetTransform().Position();
    // The distance is measured to the prop's surface, one radius short of its centre. From (0, 0,
    // 300) to (10, 0, 330) is 31.62 units, so d is 30.62 and the force about 6940.
    const Vec3 nearest = propAt - glm::normalize(propAt - centre) * 1.0f;
    const float d = glm::length(nearest - centre);
    // The push starts 10 units below the ship while its strength depends on the distance from the
    // ship itself. The lower origin gives the prop an upward part in its velocity.
    const Vec3 direction = glm::normalize(nearest - (centre - Vec3(0, 10, 0)));
    const Vec3 expected = direction * (10000.0f * (1.0f - d / 100.0f) / body.Mass() * 0.02f);
    const Vec3 v = body.Velocity();
    EXPECT_NEAR(v.x, expected.x, 0.01f * glm::length(expected));
    EXPECT_NEAR(v.y, expected.y, 0.01f * glm::length(expected));
    EXPECT_NEAR(v.z, expected.z, 0.01f * glm::length(expected));
}

TEST(SpaceAgent, BoostEndingDuringFeverModeKeepsTheFlag) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    // With fever mode showing, the end of a plain boost must not clear the flag, since fever still
    // needs it.
    ship.feverMode->SetActive(true);
    ship.StartRoutine(ship.Booster(0.1f));
    // 0.4 s is well past the 0.1 s boost, so the routine has reached its end before the flag is
    // read.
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
    // The routine runs on the missile, so it can carry on after it has switched the ship's own
    // object off at the end.
    caller.StartRoutine(ship.CrashAgent(ship.GetTransform().Position()));
    EXPECT_TRUE(ship.crashing);
    EXPECT_TRUE(ship.frozen);
    EXPECT_FLOAT_EQ(ship.baseSpeed, 0.0f);
    EXPECT_FALSE(ship.GetComponent<BoxCollider>()->Enabled());
    // Starting the routine already applied the first frame's drift. The height is read after that,
    // so the 39 frames below add exactly 39 rises: at y -5 each is 2 x 5 / 10 = 1 unit.
    const float startY = ship.GetTransform().Position().y;
    world.RunFrames(39, 0.02);
    EXPECT_TRUE(ship.meshObject->ActiveSelf());
    EXPECT_NEAR(ship.GetTransform().Position().y - startY, 39 * 1.0f, 1e-3f)
        << "below y = 0 it rises 2|y|/10 per frame";
    // The 40th frame ends the drift, hides the model and shows the explosion, which then lasts 50
    // frames of 0.02 s.
    world.Frame(0.02);
    EXPECT_FALSE(ship.meshObject->ActiveSelf());
    EXPECT_TRUE(ship.explosionEffect->ActiveSelf());
    world.RunFrames(49, 0.02);
    EXPECT_TRUE(ship.GetGameObject().ActiveSelf()) << "1 s of explosion first";
    world.Frame(0.02);
    EXPECT_FALSE(ship.GetGameObject().ActiveSelf());
    // The model and the effect go back to their normal state once the ship is hidden, so the same
    // ship can be shown again.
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
    // Ten frames leave the first crash in the middle of its 40, so the second call meets a ship
    // that is still crashing.
    fixture.world.RunFrames(10, 0.02);
    const Vec3 at = ship.GetTransform().Position();
    // Switched on again by hand, so that finding it off afterwards is the work of the second call.
    ship.GetComponent<BoxCollider>()->SetEnabled(true);
    RoutineHandle second = caller.StartRoutine(ship.CrashAgent(at));
    // The second routine finishes inside StartRoutine without waiting a frame, which leaves the
    // first one in sole charge of the ship.
    EXPECT_TRUE(second.Done());
    EXPECT_FALSE(ship.GetComponent<BoxCollider>()->Enabled());
    fixture.world.Frame(0.02);
    // The first crash drifts 100 x 0.02 / 10 = 0.2 along z per frame; a second would double it.
    EXPECT_NEAR(ship.GetTransform().Position().z - at.z, 0.2f, 0.01f) << "only the first crash moves the ship";
}

// The crash drift per frame is (dx, dy, dz) / 10: dx 0.5 only for a hit at x 0, dy 1 or twice
// the depth below y 0 (at least 1), dz the forward thrust over one fixed step; 40 frames of it,
// spinning 20 degrees a frame.
TEST(SpaceAgent, CrashDriftsByTheHitsPlace) {
    struct Case {
        Vec3 hit;
        float yaw;  // the ship's heading at the crash, degrees
        float baseSpeed;
        Vec3 perFrameXY;  // x and y of the drift per frame
    };
    // A hit at x 0.005 still counts as x 0, while 3 and -2 give no sideways drift. At y -0.2 twice
    // the depth is 0.4 and is raised to 1, giving 0.1 a frame; at y -5 it is 10, giving 1.0.
    for (const Case& c :
         {Case{Vec3(0, 0, 300), 0, 100, Vec3(0.05f, 0.1f, 0)}, Case{Vec3(0.005f, 2, 300), 0, 100, Vec3(0.05f, 0.1f, 0)},
          Case{Vec3(3, 0, 300), 0, 100, Vec3(0, 0.1f, 0)}, Case{Vec3(-2, -5, 300), 0, 100, Vec3(0, 1.0f, 0)},
          Case{Vec3(0, -0.2f, 300), 0, 100, Vec3(0.05f, 0.1f, 0)},
          Case{Vec3(0, 0, 300), 60, 80, Vec3(0.05f, 0.1f, 0)}}) {
        ShipFixture fixture(StraightLevel(10));
        World& world = fixture.world;
        // The ship stands away from the hit points, so a drift worked out from its own position
        // instead of the hit would give different numbers.
        SpaceAgent& ship = fixture.AddShip(Vec3(7, 3, 300));
        ship.baseSpeed = c.baseSpeed;
        ship.GetTransform().SetRotation(Math::Euler(0, c.yaw, 0));
        // Only the z part of the heading counts. At yaw 60 and base speed 80 it is 40, so a fixed
        // step of 0.02 s gives a drift of 0.08 a frame.
        const float forwardZ = std::cos(c.yaw * Math::Deg2Rad);
        const Vec3 perFrame(c.perFrameXY.x, c.perFrameXY.y,
                            forwardZ * c.baseSpeed * world.GetTime().FixedDeltaTime() / 10);
        const Vec3 start = ship.GetTransform().Position();
        Component& caller = world.CreateObject("missile").AddComponent<SpaceAcademy>();
        // Inputs other than zero, so that the reset by the crash can be seen.
        ship.yawChange = 1.0f;
        ship.pitchChange = -1.0f;
        caller.StartRoutine(ship.CrashAgent(c.hit));  // the first frame's drift at once
        EXPECT_FLOAT_EQ(ship.yawChange, 0.0f);
        EXPECT_FLOAT_EQ(ship.pitchChange, 0.0f);
        EXPECT_FLOAT_EQ(ship.baseSpeed, 0.0f);
        // The first drift came with StartRoutine, so 39 frames complete the 40.
        world.RunFrames(39);
        const Vec3 moved = ship.GetTransform().Position() - start;
        const std::string what = "hit " + std::to_string(c.hit.x) + ", " + std::to_string(c.hit.y);
        EXPECT_NEAR(moved.x, 40 * perFrame.x, 1e-3f) << what;
        EXPECT_NEAR(moved.y, 40 * perFrame.y, 1e-3f) << what;
        EXPECT_NEAR(moved.z, 40 * perFrame.z, 1e-3f) << what;
        // The first frame of the 40 shows no turn, so the last is at 39 x 20 = 780 degrees, which
        // reads as 60.
        EXPECT_NEAR(ship.GetTransform().EulerAngles().z, std::fmod(20.0f * 39, 360.0f), 1e-2f) << "the 40th spin";
        world.Frame();
        EXPECT_LT(glm::length(ship.GetTransform().Position() - start - 40.0f * perFrame), 1e-3f) << "40 frames only";
    }
}

TEST(SpaceAgent, FreezeLocksTheBodyAndThawFreesOnlyItsPosition) {
    ShipFixture fixture(StraightLevel(10));
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 300));
    Rigidbody& body = *ship.GetComponent<Rigidbody>();
    // After initialisation the body's position is free even though the ship's frozen flag is set,
    // so the constraints alone do not tell whether a ship is frozen.
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation) << "after initialisation";
    ship.ThawAgent();
    // A tilt for FreezeAgent to remove; without it the levelling checks would pass on an untouched
    // ship.
    ship.GetTransform().SetRotation(Math::Euler(0, 0, 30));
    ship.FreezeAgent();
    EXPECT_TRUE(ship.frozen);
    EXPECT_EQ(ship.GetTransform().Rotation(), Math::Identity()) << "levelled";
    // The transform and the physics body each hold a rotation. Both have to be level, or the body
    // could bring the old tilt back when it wakes.
    EXPECT_EQ(body.Rotation(), Math::Identity());
    EXPECT_FALSE(ship.trail->IsEmitting());
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(body.IsSleeping());
    ship.ThawAgent();
    EXPECT_FALSE(ship.frozen);
    EXPECT_TRUE(ship.trail->IsEmitting()) << "a flying ship leaves a trail";
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(body.IsSleeping());
    // Pushed and twisted for a while, the thawed ship moves but does not turn.
    body.SetUseGravity(false);
    for (int i = 0; i < 30; ++i) {
        body.AddForce(Vec3(0, 0, 500), ForceMode::Force);
        body.AddTorque(Vec3(50, 50, 50), ForceMode::Force);
        fixture.world.Frame(0.02);
    }
    EXPECT_GT(ship.GetTransform().Position().z, 301.0f);
    EXPECT_EQ(ship.GetTransform().Rotation(), Math::Identity());
}

// An obstacle breaks when a ship runs into it; anything else bounces off it.
TEST(Destructible, BreaksWhenAShipHitsIt) {
    // Only the player and agent tags break a rock. A missile does not do so by running into it,
    // and neither does an untagged mover.
    for (const char* tag : {"player", "agent", "misil", "Untagged", "enemy"}) {
        ShipFixture fixture(StraightLevel(2));
        World& world = fixture.world;
        GameObject& broken = world.CreateTemplate("pieces");
        GameObject& rock = world.CreateObject("rock");
        // Far to the side of the track, so no gate or ship takes part in the collision.
        rock.GetTransform().SetPosition(Vec3(500, 0, 500));
        rock.AddComponent<SphereCollider>(2.0f);
        rock.AddComponent<Destructible>().destroyedVersion = &broken;
        Ref<GameObject> rockHandle(rock);
        GameObject& mover = world.CreateObject("mover");
        mover.SetTag(tag);
        mover.GetTransform().SetPosition(Vec3(500, 0, 490));
        mover.AddComponent<SphereCollider>(1.0f);
        Rigidbody& body = mover.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        // The surfaces are 10 - 2 - 1 = 7 units apart, so at 50 units a second they meet after
        // 0.14 s, well within the 0.6 s run below.
        body.SetVelocity(Vec3(0, 0, 50));
        world.RunFrames(30, 0.02);
        const bool breaks = std::string(tag) == "player" || std::string(tag) == "agent";
        EXPECT_EQ(!rockHandle, breaks) << tag;
        GameObject* pieces = world.Find("pieces");
        EXPECT_EQ(pieces != nullptr, breaks) << tag;
        if (pieces) {
            EXPECT_EQ(pieces->GetTransform().Position(), Vec3(500, 0, 500)) << "in the obstacle's place";
        }
    }
}

// A reset puts the ship either at one of the starts or at a gate. The branches are told apart by
// the index afterwards: still 0 for a start, at least 1 for a gate.
TEST(SpaceArea, ResetPlacementTakesBothBranches) {
    ShipFixture fixture(StraightLevel(31));  // 30 gates
    SpaceArea& area = fixture.Area();
    SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, -60));
    int startBranch = 0;
    int gateBranch = 0;
    for (int i = 0; i < 200; ++i) {
        // Cleared on each pass, since an index left from an earlier gate placement would be
        // mistaken for this one's result.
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
            // With 30 gates the next index goes no higher than 26, so a ship placed at a gate
            // still has several ahead of it.
            EXPECT_LE(ship.NextCheckpointIndex, 26);
            // The index names the gate to fly to, so the ship itself stands at the one before: a
            // next index of 5 places it at gate 4.
            Vec3 gate =
                area.Checkpoints[static_cast<std::size_t>(ship.NextCheckpointIndex - 1)]->GetTransform().Position();
            EXPECT_LT(glm::length(gate - at), 1e-2f) << "at the gate before its next checkpoint";
        }
    }
    // Each branch has to come up in more than 60 of the 200 resets, a loose bound that shows both
    // are in regular use without fixing their exact share.
    EXPECT_GT(startBranch, 60);
    EXPECT_GT(gateBranch, 60);
}

}  // namespace
}  // namespace starlane
