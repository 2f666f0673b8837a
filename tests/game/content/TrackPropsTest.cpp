/*
 * Checks the extra objects placed on a track, from the JSON that describes them to the objects in
 * a running world. Malformed text must be refused with an error that leads to the faulty entry.
 * The level 1 test loads the props file itself, then lets the game's own registration build the
 * level and compares object counts, so the two paths must agree. The tutorial test reads only the
 * file and needs no world.
 */
#include "game/content/TrackProps.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/core/Tags.h"
#include "game/props/DiamondCollect.h"
#include "game/props/ExplosionObjects.h"
#include "game/props/Rotate.h"
#include "game/race/RaceManager.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

TEST(TrackProps, BadFilesNameThePlace) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {R"({"tutorial": [{"gesture": "down", "position": [0, 0, 0]}]})",
         "p.json: tutorial[0].gesture: one of left, right, up, tap, nothing"},
        {R"({"doors": [{"position": [0, 0, 0]}]})", "p.json: doors[0]"},
        {R"({"spinners": [{"position": [0, 0], "size": 2}]})", "p.json: spinners[0].position"},
        {R"({"flung": [{"position": [0, 0, 0], "count": 0}]})", "p.json: flung[0].count"},
        {R"({"rings": []})", "p.json: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TrackProps::Parse(c.text, "p.json", error)) << c.text;
        // Only the start of the message is compared, so the file and entry are fixed while the
        // wording after them may vary. An error shorter than expected still fails.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

// Level 1 as the game registers it: its props file's spinners and flung debris, and every
// diamond on the track remembers the player's ship.
TEST(TrackProps, RaceLevelsGetTheirPropsAndDiamondsTheirMemory) {
    std::string error;
    const std::filesystem::path level1 = GameScenes::LevelFolder() / "level1.json";
    std::optional<TrackProps> props = TrackProps::Load(TrackProps::FileFor(level1), error);
    ASSERT_TRUE(props) << error;
    ASSERT_FALSE(props->spinners.empty());
    World world(testing::QuietSettings());
    GameScenes::Register(world);
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();
    EXPECT_EQ(world.FindObjectsOfType<Rotate>().size(), props->spinners.size());
    std::size_t debris = 0;
    // A burst stands for `count` separate objects, so bursts of 3 and 5 would need 8
    // ExplosionObjects in the world.
    for (const TrackProps::Flung& burst : props->flung) debris += static_cast<std::size_t>(burst.count);
    EXPECT_EQ(world.FindObjectsOfType<ExplosionObjects>().size(), debris);
    // Diamonds are looked up only after the race has started and run a frame. The check that some
    // exist keeps the loop below from passing on an empty list.
    world.FindObjectOfType<RaceManager>()->StartRaceFunc();
    world.Frame();
    const std::vector<GameObject*> diamonds = world.FindGameObjectsWithTag(Tags::Diamond);
    ASSERT_FALSE(diamonds.empty());
    for (GameObject* diamond : diamonds) EXPECT_TRUE(diamond->GetComponent<DiamondCollect>()) << diamond->Name();
}

// The tutorial's props: one obstacle per gesture, in the order they are taught.
TEST(TrackProps, TheTutorialTeachesEachGestureInTurn) {
    std::string error;
    std::optional<TrackProps> props = TrackProps::Load(GameScenes::LevelFolder() / "tutorial.props.json", error);
    ASSERT_TRUE(props) << error;
    std::vector<std::string> gestures;
    // Starting below zero allows the first lesson at z 0. Each later one must lie strictly further
    // on, so file order is also the order in which the player meets them.
    float lastZ = -1.0f;
    for (const TrackProps::Lesson& lesson : props->tutorial) {
        gestures.push_back(lesson.gesture);
        EXPECT_GT(lesson.position.z, lastZ);
        lastZ = lesson.position.z;
    }
    EXPECT_EQ(gestures, (std::vector<std::string>{"left", "right", "up", "tap", "nothing"}));
    EXPECT_EQ(props->doors.size(), 1u);
}

}  // namespace
}  // namespace starlane
