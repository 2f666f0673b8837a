/*
 * An obstacle with a finger hint is set up, and ships with different tags are flown at it along
 * +z. They meet the trigger ahead of it first and the solid box later, so a test picks its stage
 * by the number of frames it runs. The player's arrival shows the hint and sets its gesture, a
 * boosting player finds the solid box disabled, and a missile blows the obstacle up. The step is
 * chosen from the flags when the helper starts, so they are set before the first frame.
 */
#include "game/props/TutorialHelper.h"

#include <gtest/gtest.h>

#include <memory>

#include "PropsWorld.h"
#include "engine/ui/Animator.h"
#include "game/core/Tags.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {
namespace {

// An obstacle at the origin (solid box 10, trigger box 40 wide 30 ahead) with a finger hint.
struct Lesson : testing::PropsWorld {
    // The flags come as pointers to members, so a test can name the helper's switches in its
    // constructor call.
    explicit Lesson(std::initializer_list<bool TutorialHelper::*> flags) {
        GameObject& hintObject = world.CreateObject("Finger");
        hint = &hintObject.AddComponent<ui::Animator>();
        auto controller = std::make_shared<ui::AnimatorController>();
        // The finger's gestures are read back through these parameters, so they have to match the
        // step names used by the tests.
        controller->parameters = {"left", "right", "up", "tap", "nothing"};
        controller->clips["still"] = {1.0f, true, {ui::AnimatorController::Key{}}};
        controller->states = {{"idle", "still"}};
        hint->controller = controller;
        obstacle = &world.CreateObject("Obstacle");
        solid = &obstacle->AddComponent<BoxCollider>(Vec3(10.0f));
        BoxCollider& trigger = obstacle->AddComponent<BoxCollider>(Vec3(40.0f, 40.0f, 4.0f));
        // The trigger spans z from -32 to -28, while the solid box begins at -5.
        trigger.SetCenter(Vec3(0.0f, 0.0f, -30.0f));
        trigger.SetTrigger(true);
        helper = &obstacle->AddComponent<TutorialHelper>();
        for (bool TutorialHelper::*flag : flags) helper->*flag = true;
        helper->dedo = &hintObject;
        helper->dedoAnimation = hint;
        // The helper starts in this frame; flags or finger set later would come after the step was
        // chosen.
        world.Frame(0.02);
    }
    // A ship tagged `tag` flying at the obstacle from 40 in front of it.
    Rigidbody& Ship(const std::string& tag, bool boost = false) {
        // The ship's front is at -44. At 60 units a second it reaches the trigger after 12 units,
        // about 10 frames, and the solid box after 39, about 33 frames.
        Rigidbody& body = Body("Ship", Vec3(0.0f, 0.0f, -45.0f), tag);
        if (tag == Tags::Player) body.GetGameObject().AddComponent<SpaceAgent>().boost = boost;
        body.SetVelocity(Vec3(0.0f, 0.0f, 60.0f));
        return body;
    }
    ui::Animator* hint = nullptr;
    GameObject* obstacle = nullptr;
    BoxCollider* solid = nullptr;
    TutorialHelper* helper = nullptr;
};

using H = TutorialHelper;

// The first flag set, in the order left, right, up, tap, nothing, names the step.
TEST(TutorialHelper, FirstFlagInOrderChoosesTheStep) {
    struct Case {
        std::initializer_list<bool H::*> flags;
        std::string step;
        bool fingerShown;
    };
    // Flags are listed out of order on purpose: {up, right} must give "right", since right is
    // tested before up. The finger starts hidden for "left" alone, and without flags the step
    // stays empty.
    const Case cases[] = {{{&H::left, &H::up}, "left", false}, {{&H::up, &H::right}, "right", true},
                          {{&H::tap, &H::up}, "up", true},     {{&H::nothing, &H::tap}, "tap", true},
                          {{&H::nothing}, "nothing", true},    {{}, "", true}};
    for (const Case& c : cases) {
        Lesson lesson(c.flags);
        EXPECT_EQ(lesson.helper->TutorialStep, c.step);
        EXPECT_EQ(lesson.helper->dedo->ActiveSelf(), c.fingerShown) << c.step;
        EXPECT_FLOAT_EQ(lesson.helper->radius, 100.0f);
        EXPECT_FLOAT_EQ(lesson.helper->explosionForce, 1000.0f);
    }
}

TEST(TutorialHelper, ThePlayerArrivingShowsTheFingerAndSetsItsGesture) {
    Lesson lesson({&H::left});
    // Switched on beforehand, so that the player's arrival has something to switch off.
    lesson.hint->SetBool("nothing", true);
    lesson.Ship(Tags::Agent);
    // Fifteen frames are 18 units: the ship is past the near face of the trigger but still well
    // short of the solid box.
    lesson.world.RunFrames(15, 0.02);
    EXPECT_FALSE(lesson.helper->dedo->ActiveSelf()) << "an opponent shows nothing";
    EXPECT_TRUE(lesson.hint->GetBool("nothing"));
    lesson.Ship(Tags::Player);
    lesson.world.RunFrames(15, 0.02);
    EXPECT_TRUE(lesson.helper->dedo->ActiveSelf());
    EXPECT_TRUE(lesson.hint->GetBool("left"));
    EXPECT_FALSE(lesson.hint->GetBool("nothing"));
}

// A missile blows it apart: every rigid body within 100 is pushed, the obstacle goes 1 s later.
TEST(TutorialHelper, AMissileHitPushesBodiesWithinItsRadiusAndRemovesIt) {
    Lesson lesson({&H::tap});
    Rigidbody& near = lesson.Body("Near", Vec3(60.0f, 0.0f, 0.0f));
    Rigidbody& far = lesson.Body("Far", Vec3(140.0f, 0.0f, 0.0f));
    // The obstacle is destroyed during the test, so it is followed through a reference that turns
    // false rather than through the raw pointer.
    Ref<GameObject> obstacle(lesson.obstacle);
    lesson.Ship(Tags::Misil);
    ASSERT_TRUE(lesson.world.RunUntil([&] { return !lesson.solid->Enabled(); }, 60, 0.02));
    // A tenth of a second for the push to show in the velocities, while the obstacle is still
    // waiting to be removed.
    lesson.world.RunFrames(5, 0.02);
    EXPECT_GT(near.Velocity().x, 0.0f) << "pushed away from the obstacle";
    EXPECT_EQ(far.Velocity(), Vec3(0.0f)) << "out of reach";
    EXPECT_TRUE(obstacle);
    // With the five frames above this makes 55 frames, or 1.1 s, just past the one second delay.
    lesson.world.RunFrames(50, 0.02);
    EXPECT_FALSE(obstacle) << "gone 1 s after the hit";
}

// The player's ship boosting passes through; without boost it collides.
TEST(TutorialHelper, ABoostingPlayerPassesThroughAndOthersCollide) {
    for (const bool boost : {true, false}) {
        Lesson lesson({&H::up});
        Rigidbody& ship = lesson.Ship(Tags::Player, boost);
        // Forty frames are 48 units, enough to reach the solid box at about frame 33.
        lesson.world.RunFrames(40, 0.02);
        EXPECT_EQ(lesson.solid->Enabled(), !boost);
        // Contact takes the ship's speed away, so it is set again; otherwise a ship could fall
        // short of z = 10 merely for lack of speed.
        ship.SetVelocity(Vec3(0.0f, 0.0f, 60.0f));  // the ship's thrust, on after the contact
        lesson.world.RunFrames(40, 0.02);
        EXPECT_EQ(ship.GetTransform().Position().z > 10.0f, boost) << (boost ? "through" : "stopped");
    }
}

}  // namespace
}  // namespace starlane
