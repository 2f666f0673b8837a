/*
 * Drives small worlds frame by frame and checks which component hooks run, in what order, and in
 * which frame a destroyed object goes. The recording components append to a string vector owned by
 * the test, which compares the whole list, so a missing, extra or misplaced call fails. Clearing
 * the journal between steps limits each comparison to what happened since. The tests of delayed
 * removal and of fixed steps read Ref handles or a counter after each run of frames instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Writes every hook call as "<name>.<hook>" into a shared journal.
class Recorder : public Component {
public:
    // The journal is borrowed and written to without a null check, so it must stay alive as long
    // as hooks can run.
    Recorder(std::vector<std::string>* into, std::string name) : journal(into), label(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::vector<std::string>* journal;
    std::string label;

private:
    void Note(const char* hook) { journal->push_back(label + "." + hook); }
};

// Creates another recorded object in its first Update.
class Spawner : public Component {
public:
    explicit Spawner(std::vector<std::string>* into) : journal(into) {}
    void Update() override {
        // Without this guard every frame would add another child, and the second frame's journal
        // would show more than the first child's hooks.
        if (spawned) return;
        spawned = true;
        journal->push_back("spawn");
        GetWorld().CreateObject("child").AddComponent<Recorder>(journal, "new");
    }
    std::vector<std::string>* journal;
    bool spawned = false;
};

TEST(WorldHooks, OrderFromCreationToDestruction) {
    std::vector<std::string> journal;  // outlives the world, whose removal still writes to it
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("a");
    Recorder& recorder = object.AddComponent<Recorder>(&journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // 1/50 s frames: exactly one fixed step per frame.
    journal.clear();
    world.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    // The frame run while disabled leaves no entry, so OnDisable and OnEnable stand side by side
    // in the list. Start is missing from it because it already ran in the first frame.
    recorder.SetEnabled(false);
    world.Frame(0.02);
    recorder.SetEnabled(true);
    world.Frame(0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    world.Destroy(object);
    EXPECT_TRUE(journal.empty()) << "removal waits for the end of the frame";
    // The object still exists here, as its removal is only queued, so a handle can be taken. After
    // the next frame only the handle may be asked about it.
    Ref<GameObject> handle(object);
    world.Frame(0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle) << "a Ref finds nothing once its object is removed";
}

TEST(WorldHooks, ObjectMadeDuringUpdateStartsBeforeItsLateUpdate) {
    std::vector<std::string> journal;  // outlives the world, whose removal still writes to it
    World world(testing::QuietSettings());
    world.CreateObject("spawner").AddComponent<Spawner>(&journal);
    world.Frame(0.02);
    // The child is made during the Update pass, so it misses this frame's FixedUpdate and Update,
    // but gets Start ahead of LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn", "new.Awake", "new.OnEnable", "new.Start", "new.LateUpdate"}));
    journal.clear();
    world.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"new.FixedUpdate", "new.Update", "new.LateUpdate"}));
}

TEST(WorldHooks, ActivationFollowsTheHierarchy) {
    std::vector<std::string> journal;  // outlives the world, whose removal still writes to it
    World world(testing::QuietSettings());
    GameObject& parent = world.CreateObject("parent");
    // Switched off before the child exists, so the recorder is added to an object that is active
    // itself but not in the hierarchy.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&journal, "child");
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(journal.empty()) << "Awake waits until the object is active in the hierarchy";

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    journal.clear();
    // No frame has run yet, so Start is still owed after this off and on; it comes once, in the
    // frame below.
    parent.SetActive(false);
    parent.SetActive(true);
    world.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnEnable", "child.Start",
                                                 "child.FixedUpdate", "child.Update", "child.LateUpdate"}))
        << "Awake runs once; OnEnable at every activation";

    journal.clear();
    GameObject& other = world.CreateObject("other");
    // Moving between two active parents calls no hook. The single OnDisable comes from switching
    // off the new parent, which shows that activation follows the current hierarchy.
    child.GetTransform().SetParent(&other.GetTransform());
    other.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
}

TEST(WorldHooks, DestroyingAParentTakesItsChildren) {
    std::vector<std::string> journal;  // outlives the world, whose removal still writes to it
    World world(testing::QuietSettings());
    GameObject& parent = world.CreateObject("parent");
    parent.AddComponent<Recorder>(&journal, "parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(&journal, "child");
    Ref<GameObject> childHandle(child);
    // A frame of zero length gets Start out of the way before the journal is cleared. It still
    // runs Update and LateUpdate, but no time passes, so the list below has no FixedUpdate.
    world.Frame(0.0);
    journal.clear();
    world.Destroy(parent);
    world.Frame(0.0);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                        "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}))
        << "hooks go on until the end of the frame; then disable and destroy, parent first";
    EXPECT_TRUE(world.AllObjects().empty());
}

// Destroys another object from its own OnDestroy (an owner taking what it made along).
class TakesAlong : public Component {
public:
    // A Ref rather than a pointer, so OnDestroy can tell whether the other object is already gone.
    Ref<GameObject> other;
    void OnDestroy() override {
        // This request arrives while the world is already removing objects, so the removal must
        // also pick up what is queued during it.
        if (other) GetWorld().Destroy(*other);
    }
};

TEST(WorldHooks, AnObjectDestroyedFromOnDestroyGoesInTheSameFrameWithItsHooks) {
    std::vector<std::string> journal;
    World world(testing::QuietSettings());
    GameObject& owner = world.CreateObject("owner");
    GameObject& made = world.CreateObject("made");
    made.AddComponent<Recorder>(&journal, "made");
    owner.AddComponent<TakesAlong>().other = &made;
    Ref<GameObject> madeRef(&made);
    world.Frame(0.02);
    journal.clear();
    world.Destroy(owner);
    world.Frame(0.02);
    EXPECT_FALSE(madeRef);
    // The owner has no recorder, so only the made object shows. It gets a full frame of hooks
    // first, because its destruction is not requested until the owner's OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"made.FixedUpdate", "made.Update", "made.LateUpdate", "made.OnDisable",
                                                 "made.OnDestroy"}));
    EXPECT_EQ(world.Find("made"), nullptr);
}

TEST(WorldHooks, DelayedDestructionWaitsForGameTime) {
    World world(testing::QuietSettings());
    Ref<GameObject> object(world.CreateObject("bomb"));
    world.Destroy(*object, 1.0f);
    world.RunFrames(59);
    EXPECT_TRUE(object) << "still there after 59 of 60 frames";
    world.RunFrames(1);
    EXPECT_FALSE(object);
}

// Removals queued in any order each go at their own time, the ones still waiting kept.
TEST(WorldHooks, DelayedDestructionsQueuedInAnyOrderEachGoOnTime) {
    World world(testing::QuietSettings());
    // Neither rising nor falling, and 30 appears twice, so two removals fall due in the same
    // frame.
    const std::vector<int> framesToGo = {60, 30, 120, 30, 90, 45};
    std::vector<Ref<GameObject>> bombs;
    for (int frames : framesToGo) {
        bombs.emplace_back(&world.CreateObject("bomb"));
        // Frames become seconds at 60 a second: 45 frames give a delay of 0.75 s.
        world.Destroy(*bombs.back(), static_cast<float>(frames) / 60.0f);
    }
    for (int frame = 1; frame <= 125; ++frame) {
        world.Frame();
        for (std::size_t i = 0; i < bombs.size(); ++i) {
            // A bomb due at 30 must be there after frame 29 and gone after frame 30. The assertion
            // ends the test at the first mismatch, as later frames would repeat it.
            ASSERT_EQ(static_cast<bool>(bombs[i]), frame < framesToGo[i]) << "bomb " << i << " at frame " << frame;
        }
    }
}

TEST(WorldHooks, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    World world(testing::QuietSettings());
    Counter& counter = world.CreateObject().AddComponent<Counter>();
    world.RunFrames(60);  // 1 s of 1/60 s frames
    EXPECT_EQ(counter.steps, 50);
    // The step keeps its length of 0.02 s of game time: 60 frames at double speed cover 2 s, so
    // 100 steps join the first 50.
    world.GetTime().SetTimeScale(2.0f);
    world.RunFrames(60);
    EXPECT_EQ(counter.steps, 150);
    world.GetTime().SetTimeScale(0.0f);
    world.RunFrames(10);
    EXPECT_EQ(counter.steps, 150) << "a paused world runs no fixed steps";
}

}  // namespace
}  // namespace starlane
