#include "game/race/BoostFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RaceFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpeedStreaks.h"
#include "engine/rig/VirtualCamera.h"
#include "game/core/Tags.h"

namespace starlane {
namespace {

using testing::RaceFixture;

struct BoostFixture : RaceFixture {
    BoostFixture() {
        Race().StartRaceFunc();
        world.RunUntil([&] { return !Game().gameOver; }, 60 * 30);
        world.RunFrames(90);  // the cameras' blend to the race camera is over
        camera = world.FindObjectOfType<Camera>();
        feedback = camera ? camera->GetGameObject().GetComponent<BoostFeedback>() : nullptr;
    }
    // A boost gate as the player's ship meets it.
    void TakeBoostGate() {
        GameObject& gate = world.CreateObject("Gate");
        gate.SetTag(Tags::Boost);
        Ship().OnTriggerEnter(gate.AddComponent<BoxCollider>(Vec3(1.0f)));
    }
    Camera* camera = nullptr;
    BoostFeedback* feedback = nullptr;
};

TEST(BoostFeedback, ABoostGateKicksTheLensDrawsSpeedLinesAndWhooshes) {
    BoostFixture fixture;
    World& world = fixture.world;
    ASSERT_TRUE(fixture.camera && fixture.feedback) << "the real camera carries the boost's feedback";
    BoostFeedback& feedback = *fixture.feedback;
    ASSERT_TRUE(feedback.lens && feedback.streaks && feedback.boostSound);
    ASSERT_EQ(feedback.lens.Get(), fixture.Race().mainCameraFollow.Get()) << "the race camera's lens";
    const float lens = fixture.camera->verticalFovDegrees;
    ASSERT_FLOAT_EQ(lens, feedback.lens->verticalFovDegrees);
    EXPECT_FALSE(feedback.boostSound->IsPlaying());
    EXPECT_FALSE(feedback.streaks->IsPlaying());

    fixture.TakeBoostGate();
    ASSERT_TRUE(fixture.Ship().boost);
    world.Frame();
    EXPECT_TRUE(feedback.boostSound->IsPlaying()) << "the whoosh";
    EXPECT_TRUE(feedback.streaks->IsPlaying()) << "the speed lines";

    // The lens follows the kick frame by frame from the frame the boost was seen, while the lines
    // last as long as the boost (seen, as the boost's start was, in the next frame's update).
    const FovKick& kick = feedback.kick;
    float elapsed = static_cast<float>(Time::DefaultFrameSeconds);
    float widest = fixture.camera->verticalFovDegrees;
    while (elapsed < kick.LengthSeconds() + 0.1f) {
        EXPECT_NEAR(fixture.camera->verticalFovDegrees, lens + kick.At(elapsed), 1e-3f) << elapsed << " s in";
        widest = std::max(widest, fixture.camera->verticalFovDegrees);
        const bool boosting = fixture.Ship().boost;
        world.Frame();
        elapsed += static_cast<float>(Time::DefaultFrameSeconds);
        EXPECT_EQ(feedback.streaks->IsPlaying(), boosting) << elapsed << " s in";
    }
    EXPECT_FLOAT_EQ(widest, lens + kick.degrees) << "up to the kick's peak";
    EXPECT_FLOAT_EQ(fixture.camera->verticalFovDegrees, lens) << "and back";
    EXPECT_FALSE(fixture.Ship().boost);
    EXPECT_FALSE(feedback.boostSound->IsPlaying()) << "the whoosh is shorter than the boost";
}

TEST(BoostFeedback, FeverModeBoostsWithoutTheWhoosh) {
    BoostFixture fixture;
    ASSERT_TRUE(fixture.feedback);
    SpacePlayer& ship = fixture.Ship();
    ship.fevermode = true;  // as fever mode sets it, with its own sound
    ship.StartRoutine(ship.Booster(1.0f));
    fixture.world.RunFrames(10);
    EXPECT_GT(fixture.camera->verticalFovDegrees, fixture.feedback->lens->verticalFovDegrees);
    EXPECT_TRUE(fixture.feedback->streaks->IsPlaying());
    EXPECT_FALSE(fixture.feedback->boostSound->IsPlaying());
}

}  // namespace
}  // namespace starlane
