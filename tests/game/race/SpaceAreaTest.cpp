/*
 * Builds small tracks in a world of their own and checks what SpaceArea puts on them: gates along
 * the path, boosts, the finish, and the gadget activators drawn at random. TrackWorld registers a
 * scene builder, loads the scene and runs one frame, after which the tests read the area's
 * Checkpoints and counters. The scene index decides whether activators appear at all, and the seed
 * decides which gates get them, so the random tests repeat over many seeds and check rules that
 * hold for each draw.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/gadgets/AgentGadgetActivator.h"
#include "game/race/SpaceArea.h"

namespace starlane {
namespace {

// A track along +z with `waypoints` waypoints 200 units apart, built as scene `sceneIndex`.
struct TrackWorld {
    TrackWorld(int waypoints, bool looped, int sceneIndex, std::uint64_t seed = 1) : world(Settings(seed)) {
        // The same builder is registered for each index up to the wanted one, so the loaded scene
        // really has index `sceneIndex`, which the area's choice of activators depends on.
        for (int i = 0; i <= sceneIndex; ++i) {
            world.Scenes().Register(i, "scene", [this, waypoints, looped](World& w) { Build(w, waypoints, looped); });
        }
        // Loading runs Build, which sets `area`. The member's null initialiser has already run by
        // then, so it does not overwrite the pointer.
        world.LoadScene(sceneIndex);
        world.Frame();
    }
    static WorldSettings Settings(std::uint64_t seed) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = seed;
        return settings;
    }
    void Build(World& w, int waypoints, bool looped) {
        GameObject& trackObject = w.CreateObject("track");
        GameObject& pathObject = w.CreateObject("path", &trackObject.GetTransform());
        SplinePath& path = pathObject.AddComponent<SplinePath>();
        for (int i = 0; i < waypoints; ++i) path.waypoints.push_back({Vec3(0, 0, 200.0f * i), 0.0f});
        path.looped = looped;
        GameObject& spawns = w.CreateObject("spawns", &trackObject.GetTransform());
        for (int i = 0; i < 6; ++i) {
            w.CreateObject("spawn", &spawns.GetTransform()).GetTransform().SetLocalPosition(Vec3(i * 5.0f, 0, -20));
        }
        GameObject& finish = w.CreateTemplate("finish");
        finish.SetTag(Tags::FinishLine);
        area = &trackObject.AddComponent<SpaceArea>();
        area->racePath = &path;
        area->spawnPointParent = &spawns;
        // These two templates get no tag here, unlike the finish template.
        area->checkpointPrefab = &w.CreateTemplate("checkpoint");
        area->boostPrefab = &w.CreateTemplate("boost");
        area->finishPrefab = &finish;
    }
    World world;
    SpaceArea* area = nullptr;
};

// What a track should produce: `gates` includes the finish, and `boosts` holds gate indices
// counted from 0.
struct LayoutCase {
    int waypoints;
    bool looped;
    int gates;
    std::vector<int> boosts;
};

class GateLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GateLayout, CheckpointsBoostsAndFinish) {
    const LayoutCase& c = GetParam();
    TrackWorld track(c.waypoints, c.looped, 2);
    SpaceArea& area = *track.area;
    ASSERT_EQ(static_cast<int>(area.Checkpoints.size()), c.gates);
    for (int p = 0; p < c.gates; ++p) {
        GameObject& gate = *area.Checkpoints[static_cast<std::size_t>(p)];
        bool boost = std::find(c.boosts.begin(), c.boosts.end(), p) != c.boosts.end();
        // The finish takes precedence over a boost: with 20 gates, index 19 is the last gate and
        // so carries the finish tag.
        std::string expected = p == c.gates - 1 ? Tags::FinishLine : (boost ? Tags::Boost : Tags::Checkpoint);
        EXPECT_EQ(gate.Tag(), expected) << "gate " << p;
        EXPECT_EQ(gate.GetTransform().Parent(), &area.racePath->GetTransform());
        EXPECT_NEAR(gate.GetTransform().Position().z, 200.0f * p, 1e-2f);
    }
    EXPECT_EQ(area.startPositions.size(), 6u);
}

// A looped path of 30 waypoints gives 30 gates and an open one 29. The open track of 21 has 20
// gates, so its index 19 is the finish and 12 is its one boost.
INSTANTIATE_TEST_SUITE_P(Tracks, GateLayout,
                         ::testing::Values(LayoutCase{30, true, 30, {12, 19}}, LayoutCase{30, false, 29, {12, 19}},
                                           LayoutCase{21, false, 20, {12}}));

TEST(Activators, NoneInTheFirstSceneOrTheBonusLevel) {
    for (int scene : {0, 1}) {
        TrackWorld track(30, true, scene);
        EXPECT_FALSE(track.area->agents);
        EXPECT_EQ(track.world.FindObjectsOfType<AgentGadgetActivator>().size(), 0u) << "scene " << scene;
    }
}

TEST(Activators, OneOrTwoEarlyGatesAtMostOneWithFever) {
    int ones = 0;
    int twos = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        TrackWorld track(30, true, 2, seed);
        SpaceArea& area = *track.area;
        EXPECT_TRUE(area.agents);
        std::vector<int> gates;
        int feverIndex = 0;  // 1-based position in track order of the fever activator
        for (int p = 0; p < static_cast<int>(area.Checkpoints.size()); ++p) {
            if (AgentGadgetActivator* a =
                    area.Checkpoints[static_cast<std::size_t>(p)]->GetComponent<AgentGadgetActivator>()) {
                gates.push_back(p);
                if (a->fever) {
                    EXPECT_EQ(feverIndex, 0) << "two fever activators, seed " << seed;
                    feverIndex = static_cast<int>(gates.size());
                }
            }
        }
        ASSERT_TRUE(gates.size() == 1 || gates.size() == 2) << "seed " << seed;
        (gates.size() == 1 ? ones : twos)++;
        // The bounds are inclusive gate indices, 5 to 14, whichever seed was used.
        for (int p : gates) {
            EXPECT_GE(p, 5);
            EXPECT_LE(p, 14);
        }
        EXPECT_EQ(area.counter, static_cast<int>(gates.size()));
        // feverA names an activator by its order along the track, from 1. If it is 2 and one
        // activator was placed, no activator has fever and the area's flag stays false.
        int expectedFever = area.feverA <= static_cast<int>(gates.size()) ? area.feverA : 0;
        EXPECT_EQ(feverIndex, expectedFever) << "feverA " << area.feverA << " with " << gates.size() << " activators";
        EXPECT_EQ(area.fever, expectedFever != 0);
    }
    // Both outcomes have to turn up in the 60 seeds; the low bounds leave room for an uneven
    // split.
    EXPECT_GT(ones, 10);
    EXPECT_GT(twos, 10);
}

TEST(Activators, ADrawnIndexBeyondAShortTrackIsNeverUsed) {
    // 8 gates: waypoints 0..7, the finish at 7; activator draws at 7..14 find no gate.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        TrackWorld track(8, true, 2, seed);
        for (const Ref<GameObject>& gate : track.area->Checkpoints) {
            if (gate->GetComponent<AgentGadgetActivator>()) {
                // The gates are children of the path in track order, so the sibling index serves
                // as the gate index.
                EXPECT_LT(gate->GetTransform().GetSiblingIndex(), 7);
                EXPECT_NE(gate->Tag(), Tags::FinishLine);
            }
        }
        // The counter has to match the activators really placed, not the draws made.
        EXPECT_EQ(track.world.FindObjectsOfType<AgentGadgetActivator>().size(),
                  static_cast<std::size_t>(track.area->counter));
    }
}

}  // namespace
}  // namespace starlane
