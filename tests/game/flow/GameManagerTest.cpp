#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "support/QuietWorld.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// The game's first level scene with a data folder, as a player starts it.
struct LevelWithSaves {
    LevelWithSaves() : world(Settings(folder)) {
        GameScenes::Register(world);
        world.LoadScene(SceneIndex::OfLevel(1));
        world.Frame();
    }
    static WorldSettings Settings(const testing::TempFolder& folder) {
        WorldSettings settings = testing::QuietSettings();
        settings.dataFolder = folder.Path();
        return settings;
    }
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "save.dat");
        if (!bytes) return PlayerData();
        return SaveSystem::Decode(*bytes).data.value_or(PlayerData());
    }
    int LightPulses() {
        const std::deque<HapticRecord>& history = world.GetSystem<Haptics>().History();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [](const HapticRecord& r) { return r.kind == HapticKind::Light; }));
    }

    testing::TempFolder folder;
    World world;
};

// The name input's change goes to the scene's profile; the special name's diamonds are credited
// through the screen controller (its light pulse, the balance, the save), any other name only
// sets and saves the name. Names are compared without printing them.
TEST(GameManager, SpecialNameCreditsItsDiamondsThroughTheScreenController) {
    Log log;
    const ProfileSettings settings = ProfileSettings::Load(ProfileSettings::DefaultFile(), log);
    ASSERT_FALSE(settings.specialName.empty());
    std::string upper = settings.specialName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    struct Case {
        const char* label;
        std::string name;
        int credited;
    };
    for (const Case& c : {Case{"special name", settings.specialName, 5000}, Case{"other letter case", upper, 0},
                          Case{"other name", "Ada", 0}}) {
        SCOPED_TRACE(c.label);
        LevelWithSaves level;
        GameManager* game = GameManager::Instance(level.world);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->player);
        Player& player = *game->player;
        player.coins = 40;
        level.world.GetSystem<Haptics>().ClearHistory();
        player.ChangePlayerName(c.name);
        EXPECT_EQ(player.coins, 40 + c.credited);
        EXPECT_EQ(level.LightPulses(), c.credited > 0 ? 1 : 0) << "the screen controller's pulse for a credit";
        const PlayerData saved = level.OnDisk();
        EXPECT_EQ(saved.coins, 40 + c.credited);
        EXPECT_TRUE(saved.playerName == c.name);
    }
}

}  // namespace
}  // namespace starlane
