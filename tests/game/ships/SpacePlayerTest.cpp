/*
 * Calls the player ship's trigger, collision and heuristic hooks directly instead of flying it
 * into things, then reads the effects from ship flags, the haptic history, particle effects and
 * the race state. The two table tests build a fresh fixture for each row, so no flag, timer or
 * pulse carries over from one row to the next. The timed tests let the world run and compare its
 * absolute clock with limits on either side of the expected moment.
 */
#include <gtest/gtest.h>

#include "../race/RaceFixture.h"
#include "engine/device/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleEffect.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/core/Tags.h"

namespace starlane {
namespace {

using testing::RaceFixture;

// Puts the race into play before a test begins: ships placed, page set to Play, game not over,
// player ship thawed.
struct PlayerFixture : RaceFixture {
    PlayerFixture() {
        Race().SetAgentStartPosition();
        Game().SetPageState(GameManager::PageState::Play);
        Game().gameOver = false;
        Ship().ThawAgent();
        // Cleared last, so Pulses() reports only what the test itself sets off.
        world.GetSystem<Haptics>().ClearHistory();
    }
    // The tag is also part of the object's name, which is how TriggerTable later finds out whether
    // the object still exists.
    BoxCollider& Other(const std::string& tag) {
        GameObject& object = world.CreateObject("Other-" + tag);
        object.SetTag(tag);
        return object.AddComponent<BoxCollider>(Vec3(1.0f));
    }
    // Keeps the order of the history, so comparing with a list checks the number and order of
    // pulses as well as their kind; an empty list means no pulse at all.
    std::vector<HapticKind> Pulses() {
        std::vector<HapticKind> kinds;
        for (const HapticRecord& record : world.GetSystem<Haptics>().History()) kinds.push_back(record.kind);
        return kinds;
    }
};

TEST(SpacePlayer, TriggerTable) {
    struct Case {
        std::string tag;
        bool fever;
        bool finished, boost, magnet, destroyed;
        int diamonds;
        std::vector<HapticKind> pulses;
    };
    using H = HapticKind;
    // Boost appears twice because fever mode cancels it: the same gate then gives neither the
    // boost nor the pulse. Only the diamond is used up by the touch.
    for (const Case& c : {Case{Tags::FinishLine, false, true, false, false, false, 0, {}},
                          Case{Tags::Diamond, false, false, false, false, true, 1, {H::Light}},
                          Case{Tags::Magnet, false, false, false, true, false, 0, {}},
                          Case{Tags::Boost, false, false, true, false, false, 0, {H::Light}},
                          Case{Tags::Boost, true, false, false, false, false, 0, {}},
                          Case{Tags::Present, false, false, false, false, false, 0, {H::Light}},
                          Case{Tags::Checkpoint, false, false, false, false, false, 0, {}}}) {
        PlayerFixture fixture;
        SpacePlayer& ship = fixture.Ship();
        ship.fevermode = c.fever;
        BoxCollider& other = fixture.Other(c.tag);
        const int next = ship.NextCheckpointIndex;
        ship.OnTriggerEnter(other);
        // One frame passes so that a removal carried out during the frame shows up in Find; it is
        // far too short for a boost or magnet to run out.
        fixture.world.Frame();
        const std::string what = c.tag + (c.fever ? " in fever mode" : "");
        EXPECT_EQ(fixture.Race().finished, c.finished) << what;
        EXPECT_EQ(ship.boost, c.boost) << what;
        EXPECT_EQ(ship.magnetEffect, c.magnet) << what;
        EXPECT_EQ(fixture.world.Find("Other-" + c.tag) == nullptr, c.destroyed) << what;
        EXPECT_EQ(fixture.Game().currentLevelDiamonds, c.diamonds) << what;
        EXPECT_EQ(fixture.Pulses(), c.pulses) << what;
        EXPECT_EQ(ship.NextCheckpointIndex, next) << "a trigger never counts a checkpoint: " << what;
    }
}

TEST(SpacePlayer, BoostAndMagnetLastTheirTime) {
    PlayerFixture fixture;
    SpacePlayer& ship = fixture.Ship();
    ship.OnTriggerEnter(fixture.Other(Tags::Boost));
    ship.OnTriggerEnter(fixture.Other(Tags::Magnet));
    // The limits are absolute times, so the test relies on the clock being near 0 when both
    // triggers fire. 1.45 and 1.6 bracket the 1.5 s boost, as 2.95 and 3.1 bracket the 3 s magnet.
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > 1.45; }, 200);
    EXPECT_TRUE(ship.boost);
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > 1.6; }, 200);
    EXPECT_FALSE(ship.boost) << "a boost gate boosts for 1.5 s";
    // The two effects run on separate timers: the end of the boost leaves the magnet on.
    EXPECT_TRUE(ship.magnetEffect);
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > 2.95; }, 200);
    EXPECT_TRUE(ship.magnetEffect) << "still on just before 3 s";
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > 3.1; }, 200);
    EXPECT_FALSE(ship.magnetEffect) << "the magnet lasts 3 s";
}

// The player's ship, as the race set-up makes it, takes the chase camera and starts the race's
// diamond count from 0.
TEST(SpacePlayer, InitialisationTakesTheCameraAndClearsTheRaceDiamonds) {
    RaceFixture fixture;
    // Set before the race set-up runs, so the 0 expected below can only come from that set-up.
    // PlayerFixture would not do here, as its constructor has already run it.
    fixture.Game().currentLevelDiamonds = 7;
    fixture.Race().SetAgentStartPosition();
    SpacePlayer& ship = fixture.Ship();
    EXPECT_EQ(fixture.Game().currentLevelDiamonds, 0);
    ASSERT_TRUE(ship.mainCameraFollow);
    EXPECT_EQ(ship.mainCameraFollow->follow.Get(), &ship.GetTransform());
    EXPECT_EQ(ship.mainCameraFollow->lookAt.Get(), &ship.GetTransform());
    EXPECT_FLOAT_EQ(ship.magnetDuration, 3.0f);
}

TEST(SpacePlayer, CollisionTable) {
    struct Case {
        std::string tag;
        bool fever, boosting;
        bool resetsCoolTimer;
        std::vector<HapticKind> pulses;
        const char* scrape;  // the effect played, or null
        bool crash;
    };
    using H = HapticKind;
    // Bottom is the one surface that leaves the clean-flying timer alone. Boosting silences the
    // pulse of an enemy hit but still resets the timer, and a rival crashes only when rammed in
    // fever mode.
    for (const Case& c : {Case{Tags::Left, false, false, true, {}, "DragLeft", false},
                          Case{Tags::Right, false, false, true, {}, "DragRight", false},
                          Case{Tags::Down, false, false, true, {}, "DragDown", false},
                          Case{Tags::Bottom, false, false, false, {}, nullptr, false},
                          Case{Tags::Enemy, false, false, true, {H::Medium}, nullptr, false},
                          Case{Tags::Untagged, false, false, true, {H::Medium}, nullptr, false},
                          Case{Tags::Enemy, false, true, true, {}, nullptr, false},
                          Case{Tags::Misil, false, false, true, {}, nullptr, false},
                          Case{Tags::Agent, false, false, true, {}, nullptr, false},
                          Case{Tags::Agent, true, false, true, {H::Light}, nullptr, true}}) {
        PlayerFixture fixture;
        SpacePlayer& ship = fixture.Ship();
        ship.fevermode = c.fever;
        ship.boost = c.boosting;
        // Not zero and still short of the six seconds that bring a celebration, so a 0 afterwards
        // shows that the collision reset it.
        ship.coolTHelper = 5.9f;
        SpaceAgent& rival = *fixture.Race().agentList[1];
        rival.GetGameObject().SetActive(true);
        GameObject* other = &fixture.Other(c.tag).GetGameObject();
        // The crash is read from a real ship, so the Agent rows hit the rival instead of the plain
        // box.
        if (c.tag == Tags::Agent) other = &rival.GetGameObject();
        // Stopped beforehand, so an effect found emitting afterwards was started by this
        // collision.
        for (const char* effect : {"DragLeft", "DragRight", "DragDown"}) {
            fixture.world.Find(effect)->GetComponent<ParticleEffect>()->Stop();
        }
        Collision collision;
        collision.gameObject = other;
        ship.OnCollisionEnter(collision);
        const std::string what = c.tag + (c.fever ? " in fever mode" : "") + (c.boosting ? " boosting" : "");
        // Exact equality holds because no frame runs between the hook and this check.
        EXPECT_EQ(ship.coolTHelper == 0.0f, c.resetsCoolTimer) << what;
        EXPECT_EQ(fixture.Pulses(), c.pulses) << what;
        for (const char* effect : {"DragLeft", "DragRight", "DragDown"}) {
            const bool played = fixture.world.Find(effect)->GetComponent<ParticleEffect>()->IsEmitting();
            // The null test comes first, since a std::string must not be built from a null
            // pointer.
            EXPECT_EQ(played, c.scrape && std::string(c.scrape) == effect) << what << " " << effect;
        }
        EXPECT_EQ(rival.crashing, c.crash) << what;
        if (c.crash) {
            EXPECT_FALSE(rival.GetComponent<BoxCollider>()->Enabled()) << "cannot be rammed twice";
        }
    }
}

TEST(SpacePlayer, JoystickAxesAreTheActionAndCleanFlyingCelebrates) {
    PlayerFixture fixture;
    SpacePlayer& ship = fixture.Ship();
    // Starting from 5 shows that Heuristic writes both slots even when the stick is at rest.
    float actions[2] = {5.0f, 5.0f};
    ship.Heuristic(actions);
    EXPECT_EQ(actions[0], 0.0f) << "joystick at rest";
    EXPECT_EQ(actions[1], 0.0f);
    // A finger at the right edge: full right, nothing up.
    ui::Joystick& stick = *fixture.Race().joystick;
    const ui::Rect area = stick.GetComponent<ui::RectTransform>()->ScreenRect();
    ui::PointerEventData finger;
    finger.position = Vec2(area.XMax(), area.Center().y);
    stick.OnPointerDown(finger);
    ship.Heuristic(actions);
    // Slot 1 carries the horizontal axis and slot 0 the vertical one.
    EXPECT_FLOAT_EQ(actions[1], 1.0f);
    EXPECT_NEAR(actions[0], 0.0f, 1e-6f);

    ParticleEffect& celebration = *ship.coolParticles.front();
    celebration.Stop();
    ship.coolTHelper = 0.0f;
    // The timer was zeroed with the clock still near 0, so about 5.92 s is just short of the six
    // seconds needed.
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() > 5.9 + 1.0 / 60.0; }, 1000);
    EXPECT_FALSE(celebration.IsEmitting());
    fixture.world.RunUntil([&] { return celebration.IsEmitting(); }, 30);
    EXPECT_TRUE(celebration.IsEmitting()) << "six seconds of clean flying";
    // The celebration restarts the timer, so the next one needs another full stretch of clean
    // flying.
    EXPECT_LT(ship.coolTHelper, 0.1f);
}

}  // namespace
}  // namespace starlane
