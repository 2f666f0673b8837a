/*
 * Checks how a world swaps scenes and that separate worlds do not affect each other. A scene is a
 * build function registered under an index. Loading one removes the current scene's objects, apart
 * from those marked to survive, and runs the new function; a load asked for during a frame happens
 * at its end. The thread test compares seeded runs made alone and side by side.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The single-instance pattern: the first copy stays for good, a second destroys itself.
struct Loader : Component {
    void Awake() override {
        // A refused copy must return before the next line, or it would be marked to survive loads
        // as well.
        if (!GetWorld().ClaimInstance(*this)) return;
        GetWorld().DontDestroyOnLoad(GetGameObject());
    }
    void OnDestroy() override { GetWorld().ReleaseInstance(*this); }
};

// Both scenes bring their own loader, so the second load produces the duplicate that Loader has to
// deal with.
void BuildLevel(World& world, const std::string& name) {
    world.CreateObject("loader").AddComponent<Loader>();
    GameObject& level = world.CreateObject(name);
    world.CreateObject(name + "-child", &level.GetTransform());
}

TEST(SceneLoad, KeepsSurvivorsAndReplacesTheRest) {
    World world(testing::QuietSettings());
    world.Scenes().Register(0, "first", [](World& w) { BuildLevel(w, "first"); });
    world.Scenes().Register(1, "second", [](World& w) { BuildLevel(w, "second"); });
    EXPECT_EQ(world.Scenes().SceneCount(), 2);
    // Outside a frame the load takes effect at once, as the checks that follow run no frame.
    world.LoadScene(0);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
    Loader* loader = world.Instance<Loader>();
    ASSERT_NE(loader, nullptr);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle after the
    // load.
    Ref<GameObject> first(world.Find("first"));

    // Asked for during a frame, the load waits for the frame's end.
    struct Switcher : Component {
        explicit Switcher(bool* seen) : firstStillThere(seen) {}
        // Points at the test's own variable because the Switcher is destroyed along with the first
        // scene.
        bool* firstStillThere;
        void Update() override {
            GetWorld().LoadScene(1);
            *firstStillThere = GetWorld().Find("first") != nullptr;
        }
    };
    bool firstStillThere = false;
    world.Find("first")->AddComponent<Switcher>(&firstStillThere);
    world.Frame();
    EXPECT_TRUE(firstStillThere);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
    EXPECT_FALSE(first);
    EXPECT_EQ(world.Find("first-child"), nullptr);
    EXPECT_NE(world.Find("second"), nullptr);
    EXPECT_NE(world.Find("second-child"), nullptr);
    // One more frame lets the duplicate loader's destruction finish before the loaders are
    // counted.
    world.Frame();
    EXPECT_EQ(world.Instance<Loader>(), loader) << "the surviving loader is still the instance";
    EXPECT_EQ(world.FindObjectsOfType<Loader>().size(), 1u) << "the second scene's copy destroyed itself";
}

TEST(SceneLoad, UnknownIndexIsRefused) {
    World world(testing::QuietSettings());
    world.Scenes().Register(0, "only", [](World& w) { w.CreateObject("x"); });
    world.LoadScene(0);
    world.LoadScene(5);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
    EXPECT_NE(world.Find("x"), nullptr);
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "no scene with build index 5"));
}

TEST(WorldThreads, TwoWorldsOnTwoThreadsDoNotDisturbEachOther) {
    struct Drifter : Component {
        // Sums one random draw per fixed step, so a changed draw or a different number of steps
        // shows in the total.
        float total = 0.0f;
        void FixedUpdate() override { total += GetWorld().GetRandom().Range(0.0f, 1.0f); }
    };
    auto run = [](std::uint64_t seed, float& out) {
        WorldSettings settings = testing::QuietSettings();
        settings.seed = seed;
        World world(settings);
        Drifter& drifter = world.CreateObject().AddComponent<Drifter>();
        world.RunFrames(3000);
        out = drifter.total;
    };
    float alone = 0.0f;
    run(7, alone);
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // std::thread copies its arguments, so std::ref is needed for the result to reach the local
    // variable. The totals are read after the joins.
    std::thread first(run, 7, std::ref(a));
    std::thread second(run, 8, std::ref(b));
    std::thread third(run, 7, std::ref(c));
    first.join();
    second.join();
    third.join();
    EXPECT_EQ(a, alone) << "a seed gives the same run, threads or not";
    EXPECT_EQ(c, alone);
    EXPECT_NE(b, alone);
}

}  // namespace
}  // namespace starlane
