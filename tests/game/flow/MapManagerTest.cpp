#include "game/flow/MapManager.h"

#include <gtest/gtest.h>

#include "support/TapByName.h"

#include "engine/device/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameFixture.h"

namespace starlane {
namespace {

using testing::GameFixture;

// A level 3 scene in a build of six regular levels, on its map page.
struct MapFixture {
    MapFixture() : game(GameFixture::Answered(3, 2), SceneIndex::OfLevel(3), 8) {
        game.Game().GoMap();
        map = game.world.FindObjectOfType<MapManager>();
    }
    /// Index of the green markers.
    std::vector<int> Green() const {
        std::vector<int> green;
        for (std::size_t k = 0; k < map->Markers().size(); ++k) {
            const ui::Color colour = map->Markers()[k]->GetColor();
            if (colour == MapManager::Selected)
                green.push_back(static_cast<int>(k));
            else
                EXPECT_EQ(colour, MapManager::NotSelected) << "marker " << k;
        }
        return green;
    }
    void Tap(const std::string& name) {
        GameObject* object = game.world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<ui::Button>()->OnClick().Invoke();
        game.world.Frame();
    }
    // The play button loads a scene: through the UI, in a frame, since a click invoked outside one
    // loads at once and frees the button while its own event still runs.
    void Play() { ASSERT_TRUE(testing::TapByName(game.world, "MapPlayButton")); }

    GameFixture game;
    MapManager* map = nullptr;
};

TEST(MapManager, OpensWithTheCurrentLevelGreenAndATouchedMarkerStartsItsLevelFromTheFirstRace) {
    MapFixture fixture;
    ASSERT_NE(fixture.map, nullptr);
    ASSERT_EQ(fixture.map->Markers().size(), 6u);
    EXPECT_EQ(fixture.Green(), std::vector<int>{2});

    fixture.game.world.GetSystem<Haptics>().ClearHistory();
    fixture.Tap("MapLevel5");
    EXPECT_EQ(fixture.Green(), std::vector<int>{4});
    EXPECT_EQ(fixture.game.world.GetSystem<Haptics>().History().size(), 1u);
    EXPECT_EQ(fixture.game.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(3)) << "a touch only selects";
    // A second touch rebinds the button: only the last choice counts.
    fixture.Tap("MapLevel6");
    fixture.Tap("MapLevel5");
    fixture.Play();
    EXPECT_EQ(fixture.game.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(5));
    const PlayerData saved = fixture.game.OnDisk();
    EXPECT_EQ(saved.level, 5);
    EXPECT_EQ(saved.sublevel, 0);
}

TEST(MapManager, ThePlayButtonWithoutATouchReplaysTheCurrentLevelFromItsFirstRace) {
    MapFixture fixture;
    fixture.Play();
    EXPECT_EQ(fixture.game.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(3));
    const PlayerData saved = fixture.game.OnDisk();
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(saved.sublevel, 0);
}

TEST(MapManager, TakesEveryChildButTheLastTwoAsMarkersAndTintsNoneOnTheTutorial) {
    MapFixture fixture;
    World& world = fixture.game.world;
    // A parent of its own: two children give no markers, four give two.
    GameObject& parent = world.CreateObject("Markers");
    for (int i = 0; i < 4; ++i) world.CreateObject("Child", &parent.GetTransform()).AddComponent<ui::Image>();
    GameObject& object = world.CreateObject("Map");
    object.SetActive(false);
    MapManager& map = object.AddComponent<MapManager>();
    map.player = &fixture.game.Profile();
    map.mLevelsParent = &parent;
    fixture.game.Profile().level = 0;
    object.SetActive(true);
    ASSERT_EQ(map.Markers().size(), 2u);
    for (const Ref<ui::Image>& marker : map.Markers()) EXPECT_EQ(marker->GetColor(), MapManager::NotSelected);
    EXPECT_EQ(map.Markers()[1].Get(), parent.GetTransform().GetChild(1).GetGameObject().GetComponent<ui::Image>());

    world.Destroy(parent.GetTransform().GetChild(3).GetGameObject());
    world.Destroy(parent.GetTransform().GetChild(2).GetGameObject());
    world.Frame();
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(map.Markers().empty());
}

}  // namespace
}  // namespace starlane
