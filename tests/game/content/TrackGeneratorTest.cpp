// Generated tracks: repeatable, inside the slope limits, a corridor that follows the path, boost
// gates off the straight line, rocks clear of the racing line; and the shipped levels are the
// generator's own output.
#include "game/content/TrackGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rig/SplinePath.h"
#include "engine/scene/World.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/sim/WallContactCounter.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Returns the whole level file as text. A file that can't be opened gives an empty string, so the
// comparison with the generated JSON fails in the test rather than by an exception.
std::string LevelFileText(int level) {
    std::ifstream in(std::filesystem::path(STARLANE_ASSETS_DIR) / "levels" /
                     ("level" + std::to_string(level) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tracks are compared as JSON text, so a difference in any value the writer puts out counts.
// Parsing that text and writing it again must give the same string, which shows that nothing
// written is lost or rounded on the way back in.
TEST(TrackGenerator, SameSeedSameTrackOtherSeedOtherTrack) {
    const TrackStyle style = TrackStyle::ForLevel(3);
    const std::string once = LevelData::ToJson(TrackGenerator::Generate(style, 11));
    EXPECT_EQ(once, LevelData::ToJson(TrackGenerator::Generate(style, 11)));
    EXPECT_NE(once, LevelData::ToJson(TrackGenerator::Generate(style, 12)));
    std::string error;
    std::optional<LevelData> back = LevelData::Parse(once, "generated.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(LevelData::ToJson(*back), once) << "the level file says all there is";
}

// The level number doubles as the seed. Files are compared character for character, so a change in
// the generator, in a level's style or merely in how ToJson formats its output means regenerating
// the files.
TEST(TrackGenerator, TheShippedLevelsAreItsOutputAndGrowHarder) {
    std::set<std::string> names;
    float lastLength = 0.0f;
    for (int level = 1; level <= TrackStyle::LevelCount; ++level) {
        const LevelData made = TrackGenerator::Generate(TrackStyle::ForLevel(level), static_cast<std::uint64_t>(level));
        EXPECT_EQ(LevelFileText(level), LevelData::ToJson(made))
            << "level" << level << ".json: regenerate with ./run track assets/levels/level" << level << ".json --level "
            << level << " --seed " << level;
        // Length is the forward distance in z between the first and last waypoint, not the length
        // of the curve. Starting lastLength at zero lets level 1 pass; after that an equal length
        // fails too.
        const float length = made.waypoints.back().position.z - made.waypoints.front().position.z;
        EXPECT_GE(length, 6000.0f);
        EXPECT_LE(length, 10000.0f);
        EXPECT_GT(length, lastLength) << "level " << level;
        lastLength = length;
        EXPECT_FALSE(made.trainingMode);
        names.insert(made.name);
    }
    // The set drops duplicates, so two levels sharing a name would leave it one short of
    // LevelCount.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(TrackStyle::LevelCount)) << "every level has its own name";
}

// Builds the track of `level` in `world` and returns its area.
SpaceArea& BuildTrack(World& world, const LevelData& level) {
    // The registered function outlives this call, so it holds the level by copy and shares
    // ownership of the result. Writing through the shared pointer is how the built scene gets back
    // here.
    auto scene = std::make_shared<TrackScene>();
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name,
                            [scene, level](World& w) { *scene = TrackScene::Build(w, level); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();
    // The builder must have run by now, since this reads what it stored. The reference points into
    // the world's scene, so callers keep `world` alive while they use it.
    return *scene->area;
}

// One row of the parameterised test. The name becomes the end of the test's name, so it must be
// unique and hold only characters that GoogleTest accepts there.
struct StyleCase {
    const char* name;
    TrackStyle style;
    std::uint64_t seed;
};

// Works on its own copy and forces the corridor on. A training style may come out open, and an
// open track has no side walls for the test to find.
TrackStyle WithCorridor(TrackStyle style) {
    style.corridor = true;
    return style;
}

class GeneratedTrack : public ::testing::TestWithParam<StyleCase> {};

TEST_P(GeneratedTrack, CorridorFollowsThePathWithinTheSlopeLimits) {
    const TrackStyle& style = GetParam().style;
    const LevelData level = TrackGenerator::Generate(style, GetParam().seed);
    World world(testing::QuietSettings());
    SpaceArea& area = BuildTrack(world, level);
    const SplinePath& path = *area.racePath;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    // Counts the wall colliders touching a sphere. Triggers are left out by the query and other
    // solid objects by their tag, so neither can pass for a wall.
    auto walls = [&physics](const Vec3& at, float radius) {
        int count = 0;
        for (Collider* c : physics.OverlapSphere(at, radius, AllLayers, QueryTriggers::Ignore))
            count += WallContactCounter::IsWallTag(c->GetGameObject().Tag()) ? 1 : 0;
        return count;
    };
    // Radius of the space that must be empty around the path: half the narrower side, less a
    // margin of 4. A corridor 60 wide and 40 high would give 20 - 4 = 16.
    const float free = std::min(style.width, style.height) / 2.0f - 4.0f;
    float steepestX = 0.0f;
    float steepestY = 0.0f;
    for (float unit = 0.0f; unit < path.MaxPosition(); unit += 0.1f) {
        const Vec3 at = path.EvaluatePosition(unit);
        const Vec3 ahead = path.EvaluatePosition(unit + 0.1f);
        // Slope is sideways movement per unit of forward movement, taken between two samples a
        // tenth of a path unit apart. It relies on z growing along the path.
        steepestX = std::max(steepestX, std::fabs(ahead.x - at.x) / (ahead.z - at.z));
        steepestY = std::max(steepestY, std::fabs(ahead.y - at.y) / (ahead.z - at.z));
        ASSERT_EQ(walls(at, free), 0) << "a wall inside the corridor at z " << at.z;
        // Just beyond each side, above and below, there is a wall: the corridor is the path's.
        for (const Vec3& side : {Vec3(style.width / 2.0f + 3.0f, 0, 0), Vec3(-style.width / 2.0f - 3.0f, 0, 0),
                                 Vec3(0, style.height / 2.0f + 3.0f, 0), Vec3(0, -style.height / 2.0f - 3.0f, 0)}) {
            // The probe's centre lies 3 outside the nominal side and its radius is 1, so a wall
            // has to reach the band from 2 to 4 beyond it. At a width of 40 that is 22 to 24 from
            // the path. The first miss ends the test, which avoids a failure for each later
            // sample.
            ASSERT_GE(walls(at + side, 1.0f), 1) << "no wall at " << side.x << ", " << side.y << " from z " << at.z;
        }
    }
    EXPECT_LE(steepestX, style.maxSlopeX + 0.01f);
    EXPECT_LE(steepestY, style.maxSlopeY + 0.01f);
    // The upper limits alone would pass a dead straight track, so the path must also use at least
    // half of its permitted sideways slope somewhere.
    EXPECT_GE(steepestX, 0.5f * style.maxSlopeX) << "the path turns";

    // Both boost gates lie off the line a ship flies when it does not steer.
    for (int boost : {SpaceArea::FirstBoostWaypoint, SpaceArea::SecondBoostWaypoint}) {
        // A ship that doesn't steer stays at x = 0. The gate's near edge must be more than 10 away
        // from that: with a gate 20 wide, its centre has to lie beyond 20 on either side.
        EXPECT_GT(std::fabs(level.waypoints[static_cast<std::size_t>(boost)].position.x),
                  level.boostSize.x / 2.0f + 10.0f)
            << "boost gate " << boost;
    }
    // Rocks stand clear of the racing line by more than a ship's width.
    EXPECT_FALSE(level.obstacles.empty());
    for (const LevelData::Obstacle& rock : level.obstacles) {
        // Dividing z by the gate spacing turns it into a path position, one unit per waypoint. A
        // rock at 2.5 spacings is compared with the path halfway between waypoints 2 and 3.
        const Vec3 centre = path.EvaluatePosition(rock.position.z / TrackGenerator::GateSpacing);
        // Size is used as a radius, and only x counts, whatever the rock's height. The gap from
        // the path to the rock's edge must exceed 9, so a rock of size 5 needs its centre more
        // than 14 away.
        EXPECT_GT(std::fabs(rock.position.x - centre.x) - rock.size, 3.0f + 6.0f) << "rock at z " << rock.position.z;
    }
}

INSTANTIATE_TEST_SUITE_P(TrackGenerator, GeneratedTrack,
                         ::testing::Values(StyleCase{"Level1", TrackStyle::ForLevel(1), 1},
                                           StyleCase{"Level10", TrackStyle::ForLevel(10), 10},
                                           StyleCase{"Training", WithCorridor(TrackStyle::ForTraining(77)), 77}),
                         [](const ::testing::TestParamInfo<StyleCase>& test) { return std::string(test.param.name); });

TEST(TrackGenerator, TrainingTracksUseTheTrainingRulesAndTagsAndSomeAreOpen) {
    int open = 0;
    constexpr int Draws = 200;
    // Each seed picks both the style and the track. The seeds are fixed, so the share of open
    // tracks is the same on every run and the check below can't fail by chance.
    for (std::uint64_t seed = 1; seed <= Draws; ++seed) {
        const TrackStyle style = TrackStyle::ForTraining(seed);
        const LevelData level = TrackGenerator::Generate(style, seed);
        EXPECT_TRUE(level.trainingMode);
        // Waypoints count from zero, so this size guarantees at least one waypoint after the
        // second boost gate.
        EXPECT_GE(level.waypoints.size(), static_cast<std::size_t>(SpaceArea::SecondBoostWaypoint + 2));
        std::set<std::string> tags;
        for (const LevelData::Wall& wall : level.walls) tags.insert(wall.tag);
        if (style.corridor) {
            // The set must match exactly: a missing side fails, and so does an extra or
            // differently spelled tag.
            EXPECT_EQ(tags, (std::set<std::string>{"left", "rigth", "down", "bottom"})) << "seed " << seed;
        } else {
            ++open;
            EXPECT_EQ(tags, (std::set<std::string>{"bottom"})) << "an open track keeps only its two ends";
            EXPECT_EQ(level.walls.size(), 2u);
        }
    }
    // With 200 draws, a tolerance of 0.08 lets the number of open tracks differ from the expected
    // share by up to 16.
    EXPECT_NEAR(static_cast<double>(open) / Draws, TrackStyle::OpenTrainingShare, 0.08);
}

}  // namespace
}  // namespace starlane
