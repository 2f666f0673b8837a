/*
 * Checks coroutine routines that components start: when they run, when each kind of wait resumes,
 * and what stops them. StartRoutine runs the body up to its first wait, and the world's frame
 * passes resume it from there. Stepper records frame numbers and Timeline records named events, so
 * the tests compare the recorded list with the expected order. A routine belongs to its
 * component's object: deactivating or destroying that object ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Runs a routine that notes the frame number at each step.
class Stepper : public Component {
public:
    std::vector<int> frames;
    // A member rather than a temporary, so that two runs of WaitTwoSeconds await the same object.
    WaitForSeconds twoSeconds{2.0f};
    bool finished = false;

    Routine WaitTwoSeconds() {
        frames.push_back(GetWorld().GetTime().FrameCount());
        co_await twoSeconds;
        frames.push_back(GetWorld().GetTime().FrameCount());
        finished = true;
    }
    // The loop has no exit, so this routine ends just when something outside stops it. It notes
    // the frame before waiting, so starting it already adds one entry.
    Routine EveryFrame() {
        for (;;) {
            frames.push_back(GetWorld().GetTime().FrameCount());
            co_await NextFrame{};
        }
    }
};

TEST(Routine, RunsAtOnceUntilItsFirstWait) {
    World world(testing::QuietSettings());
    world.Frame();
    Stepper& stepper = world.CreateObject().AddComponent<Stepper>();
    stepper.StartRoutine(stepper.EveryFrame());
    // The one frame already run makes the count 1, and the entry is there before another frame
    // passes.
    EXPECT_EQ(stepper.frames, (std::vector<int>{1}));
    world.RunFrames(2);
    EXPECT_EQ(stepper.frames, (std::vector<int>{1, 2, 3}));
}

TEST(Routine, TwoSecondWaitAtTimeScaleTwoEndsAfterOneSecondOfFrames) {
    World world(testing::QuietSettings());
    world.GetTime().SetTimeScale(2.0f);
    Stepper& stepper = world.CreateObject().AddComponent<Stepper>();
    stepper.StartRoutine(stepper.WaitTwoSeconds());
    // At scale 2, 59 frames give about 1.97 s of game time, just short of the wait.
    world.RunFrames(59);
    EXPECT_FALSE(stepper.finished);
    world.RunFrames(1);
    EXPECT_TRUE(stepper.finished) << "60 frames of 1/60 s at scale 2 are 2 s of game time";
}

TEST(Routine, ReusedWaitObjectWorksEveryTime) {
    World world(testing::QuietSettings());
    Stepper& stepper = world.CreateObject().AddComponent<Stepper>();
    stepper.StartRoutine(stepper.WaitTwoSeconds());
    world.RunFrames(120);
    stepper.StartRoutine(stepper.WaitTwoSeconds());
    world.RunFrames(120);
    // The first run notes frame 0 and resumes at 120. The second starts in that same frame and
    // resumes at 240, so the used wait object counts its full time again.
    EXPECT_EQ(stepper.frames, (std::vector<int>{0, 120, 120, 240}));
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutinesDisablingTheComponentDoesNot) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject();
    Stepper& stepper = object.AddComponent<Stepper>();
    stepper.StartRoutine(stepper.EveryFrame());
    stepper.SetEnabled(false);
    world.RunFrames(2);
    // One entry from the start and one from each of the two frames. The four frames that follow,
    // two inactive and two active again, add none.
    EXPECT_EQ(stepper.frames.size(), 3u) << "a disabled component's routine goes on";

    object.SetActive(false);
    world.RunFrames(2);
    object.SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(stepper.frames.size(), 3u) << "deactivation stopped it for good";
}

TEST(Routine, StopAllAndStopOne) {
    World world(testing::QuietSettings());
    Stepper& stepper = world.CreateObject().AddComponent<Stepper>();
    RoutineHandle first = stepper.StartRoutine(stepper.EveryFrame());
    stepper.StartRoutine(stepper.EveryFrame());
    // Both routines have noted their first entry by now. The one left adds a third in the next
    // frame.
    stepper.StopRoutine(first);
    EXPECT_TRUE(first.Done());
    world.Frame();
    EXPECT_EQ(stepper.frames.size(), 3u);
    stepper.StopAllRoutines();
    world.RunFrames(3);
    EXPECT_EQ(stepper.frames.size(), 3u);
}

TEST(Routine, InactiveObjectCannotStartRoutines) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject();
    Stepper& stepper = object.AddComponent<Stepper>();
    object.SetActive(false);
    RoutineHandle handle = stepper.StartRoutine(stepper.EveryFrame());
    EXPECT_TRUE(handle.Done());
    // Calling EveryFrame only creates the coroutine. The refused start leaves its body unrun, yet
    // still returns a handle that can be asked.
    EXPECT_TRUE(stepper.frames.empty());
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "routine not started"));
}

// Every kind of wait, and where in the frame each resumes.
class Timeline : public Component {
public:
    std::vector<std::string> events;
    void FixedUpdate() override { events.push_back("fixed"); }
    void Update() override { events.push_back("update"); }
    void LateUpdate() override { events.push_back("late"); }

    Routine Inner() {
        events.push_back("inner-begin");
        co_await NextFrame{};
        events.push_back("inner-end");
    }
    Routine Waits() {
        co_await WaitForFixedUpdate{};
        events.push_back("after-fixed");
        co_await WaitForEndOfFrame{};
        events.push_back("end-of-frame");
        co_await NextFrame{};
        events.push_back("next-frame");
        // Inner runs to its first wait right here, within the same pass. This routine then goes on
        // in the pass in which Inner ends, with no frame lost between them.
        co_await StartRoutine(Inner());
        events.push_back("after-inner");
        co_await WaitForSecondsRealtime(0.0f);
        events.push_back("realtime");
        int frames = 0;
        // The condition turns true on its second check. The counter is captured by reference,
        // which holds across the wait because a coroutine's locals live in its own frame.
        co_await WaitUntil([&frames] { return ++frames == 2; });
        events.push_back("until");
    }
};

TEST(Routine, EachWaitResumesAtItsPointOfTheFrame) {
    World world(testing::QuietSettings());
    Timeline& timeline = world.CreateObject().AddComponent<Timeline>();
    world.Frame(0.02);  // Start, one fixed step
    // Dropping the first frame's events lets each list below cover just the frames run since the
    // last clear.
    timeline.events.clear();
    timeline.StartRoutine(timeline.Waits());
    world.Frame(0.02);
    // A wait for the fixed update resumes after the components' FixedUpdate, and a wait for the
    // end of the frame after LateUpdate.
    EXPECT_EQ(timeline.events, (std::vector<std::string>{"fixed", "after-fixed", "update", "late", "end-of-frame"}));
    timeline.events.clear();
    world.Frame(0.02);
    // Routines waiting for the next frame resume between Update and LateUpdate.
    EXPECT_EQ(timeline.events, (std::vector<std::string>{"fixed", "update", "next-frame", "inner-begin", "late"}));
    timeline.events.clear();
    world.Frame(0.02);
    EXPECT_EQ(timeline.events, (std::vector<std::string>{"fixed", "update", "inner-end", "after-inner", "late"}));
    timeline.events.clear();
    world.RunFrames(3, 0.02);
    EXPECT_EQ(timeline.events, (std::vector<std::string>{"fixed", "update", "realtime", "late", "fixed", "update",
                                                         "until", "late", "fixed", "update", "late"}))
        << "a wait begun during the routine pass resumes in a later frame, even a wait of 0 s";
}

TEST(Routine, DestroyingTheOwnerEndsTheRoutineAndItsWaiters) {
    World world(testing::QuietSettings());
    Stepper& stepper = world.CreateObject().AddComponent<Stepper>();
    RoutineHandle handle = stepper.StartRoutine(stepper.EveryFrame());
    world.Destroy(stepper.GetGameObject());
    world.Frame();
    // The handle outlives the component it came from and can still be asked, while the component
    // itself is gone.
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(world.Routines().WaitingCount(), 0u);
}

}  // namespace
}  // namespace starlane
