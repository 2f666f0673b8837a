/*
 * Drives the ship shop through its own buttons in a live level scene and checks what the player
 * sees, what the profile holds and what reaches the disk. ShopFixture builds the game from a
 * profile, opens the shop page and runs a frame; the tests then tap objects by name and read the
 * shop's public fields. Profile() is the state in memory and OnDisk() the saved one, so comparing
 * them tells a purchase made from a purchase stored. The last tests follow the chosen ship into
 * the display models, the race and the next scene.
 */
#include "game/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameFixture.h"
#include "game/race/RaceManager.h"
#include "game/ships/SpacePlayer.h"
#include "game/shop/ShopObject.h"

namespace starlane {
namespace {

using testing::GameFixture;

// A level scene with the game's own ships, the profile given, on the shop page.
struct ShopFixture {
    // The profile is moved into the game, so a test that needs special values sets them before it
    // builds the fixture. The frame at the end lets the scene update once with the shop page open.
    explicit ShopFixture(PlayerData profile = GameFixture::Answered(2, 0)) : game(std::move(profile)) {
        shop = game.world.FindObjectOfType<ShopManager>();
        game.Game().GoShop();
        game.world.Frame();
    }
    // Keeps the rest of the default profile, so nave0 stays the one ship owned unless a test adds
    // more.
    static PlayerData With(int coins, int kills = 0) {
        PlayerData data = GameFixture::Answered(2, 0);
        data.coins = coins;
        data.killcounter = kills;
        return data;
    }
    // Invokes the click listeners directly, without a pointer, so a tap proves nothing about the
    // button being visible. A failed ASSERT leaves only this function; the calling test goes on.
    void Tap(const std::string& name) {
        GameObject* object = game.world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<ui::Button>()->OnClick().Invoke();
        game.world.Frame();
    }
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // has to return a reference.
    GameObject& Find(const std::string& name) {
        GameObject* object = game.world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Looks at the whole parent chain, so this is also false for every button of a page that is
    // closed.
    bool Shown(const Ref<ui::Button>& button) const { return button->GetGameObject().ActiveInHierarchy(); }
    // Relies on the highlight image being the first child of the ship's button; the button built
    // by hand in the condition test keeps to that layout.
    ui::Color Highlight(const std::string& ship) {
        return Find("ShopShip-" + ship)
            .GetTransform()
            .GetChild(0)
            .GetGameObject()
            .GetComponent<ui::Image>()
            ->GetColor();
    }
    // Returns a copy, which a later purchase does not change.
    std::vector<std::string> Owned() { return *game.Profile().unlockedNaves; }

    GameFixture game;
    // Not owned: it points at a component that lives in the game's world.
    ShopManager* shop = nullptr;
};

TEST(ShopManager, AFreshProfileOpensOnPageZeroWithTheStarterHighlightedAndReadyToRace) {
    ShopFixture fixture;
    ASSERT_NE(fixture.shop, nullptr);
    EXPECT_EQ(fixture.shop->ActivePage(), 0);
    EXPECT_EQ(fixture.shop->selectedPrefab, "nave0");
    EXPECT_EQ(fixture.Highlight("nave0"), ShopManager::BtnClickedCol());
    EXPECT_EQ(fixture.Highlight("nave1"), ShopManager::BtnNotClickedCol());
    // The race button and the buy button exclude each other: an owned ship shows the first, a ship
    // for sale the second.
    EXPECT_TRUE(fixture.Shown(fixture.shop->playWithBtn));
    EXPECT_FALSE(fixture.Shown(fixture.shop->purchaseOptionsBtn));
    EXPECT_EQ(fixture.game.Profile().currentNave, "nave0");
    EXPECT_EQ(fixture.Owned(), std::vector<std::string>{"nave0"});
    // The display model carries the bare ship name, while its button is called "ShopShip-" plus
    // that name.
    EXPECT_TRUE(fixture.Find("nave0").ActiveInHierarchy()) << "the display model shows";
    EXPECT_EQ(fixture.shop->playWithMesh->Name(), "nave0");
}

TEST(ShopManager, BuyingNeedsTheFullPriceSpendsItOnceAndSelectsTheShip) {
    // One diamond short of the price of 150, so the purchase has to leave the coins and the ship
    // list alone, in memory and on disk.
    ShopFixture poor(ShopFixture::With(149));
    poor.Tap("ShopShip-nave1");
    EXPECT_EQ(poor.shop->purchaseOptionsPrice->GetText(), "150");
    EXPECT_TRUE(poor.Shown(poor.shop->purchaseOptionsBtn));
    EXPECT_FALSE(poor.Shown(poor.shop->playWithBtn));
    poor.Tap("ShopBuyButton");
    EXPECT_EQ(poor.game.Profile().coins, 149);
    EXPECT_EQ(poor.Owned(), std::vector<std::string>{"nave0"});
    EXPECT_EQ(poor.game.OnDisk().coins, 149);

    // 1150 - 150 leaves 1000, exactly what the second purchase below costs. Spending the 150 twice
    // would therefore also make that later purchase fail.
    ShopFixture rich(ShopFixture::With(1150));
    rich.Tap("ShopShip-nave1");
    rich.Tap("ShopBuyButton");
    EXPECT_EQ(rich.game.Profile().coins, 1000);
    // Pressed again on an owned ship: nothing more is spent.
    rich.shop->Buy(150);
    EXPECT_EQ(rich.game.Profile().coins, 1000);
    const PlayerData saved = rich.game.OnDisk();
    EXPECT_EQ(saved.coins, 1000);
    EXPECT_EQ(*saved.unlockedNaves, (std::vector<std::string>{"nave0", "nave1"}));
    EXPECT_EQ(saved.currentNave, "nave1");
    EXPECT_TRUE(rich.Shown(rich.shop->playWithBtn));
    EXPECT_EQ(rich.shop->playWithMesh->Name(), "nave1");

    // A ship of the second page: the stored page follows it.
    rich.Tap("ShopTab2");
    rich.Tap("ShopShip-nave9");
    rich.Tap("ShopBuyButton");
    EXPECT_EQ(rich.game.Profile().coins, 0);
    // Pages count from 0, so 1 is the second tab; the default of -1 would show that the key was
    // never stored.
    EXPECT_EQ(rich.game.world.Prefs().GetInt(ShopManager::ActiveShopPageKey, -1), 1);
    EXPECT_EQ(rich.game.OnDisk().currentNave, "nave9");
}

TEST(ShopManager, AFailedSaveLosesNeitherTheDiamondsNorTheShipOnDisk) {
    ShopFixture fixture(ShopFixture::With(500));
    fixture.Tap("ShopShip-nave2");
    const std::filesystem::path blocker = fixture.game.folder.Path() / "save.dat.tmp";
    // Every save fails now: the temporary file's place is a folder that is not empty.
    std::filesystem::create_directories(blocker / "keep");
    fixture.Tap("ShopBuyButton");
    PlayerData saved = fixture.game.OnDisk();
    // Coins and ship list must both be the old ones: a file with only one of them changed would
    // lose either the diamonds or the ship.
    EXPECT_EQ(saved.coins, 500);
    EXPECT_EQ(*saved.unlockedNaves, std::vector<std::string>{"nave0"});
    // Saving works again: the next save writes the purchase whole.
    std::filesystem::remove_all(blocker);
    // The purchase stayed in memory when its save failed, so a plain save without a second tap is
    // enough: 500 - 300 = 200 and nave2 in the list.
    fixture.game.Profile().SavePlayer();
    saved = fixture.game.OnDisk();
    EXPECT_EQ(saved.coins, 200);
    EXPECT_EQ(*saved.unlockedNaves, (std::vector<std::string>{"nave0", "nave2"}));
}

// A ship not owned shows its condition's progress (or a price) by the first kind it has. Profile:
// 3 days, 7 races, 20 kills.
struct ConditionCase {
    // Names the one condition flag to set; "none" matches no flag and leaves them all false.
    const char* kind;
    const char* progress;
    // Progress divided by the amount of 50, for example 20 kills / 50 = 0.4.
    float fill;
    // When true, the case checks the price and the purchase, and progress and fill are not looked
    // at.
    bool sold;
};

class ShopCondition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ShopCondition, ShowsTheProgressOrThePrice) {
    const ConditionCase c = GetParam();
    // Enough for the price of 1000, so a sale leaves 1000, while the cases with a condition must
    // still hold all 2000 at the end.
    PlayerData profile = ShopFixture::With(2000, 20);
    profile.daysPlayed = 3;
    profile.racesPlayed = 7;
    ShopFixture fixture(profile);
    // One more ship button on the first page, of the kind under test.
    GameObject& page = *fixture.shop->btnContentParent[0];
    GameObject& button = fixture.game.world.CreateObject("Extra", &page.GetTransform());
    // Gives the new button the image in its first child that the other ship buttons have.
    fixture.game.world.CreateObject("Highlight", &button.GetTransform()).AddComponent<ui::Image>();
    ShopObject& ship = button.AddComponent<ShopObject>();
    ship.objectMeta.buyable = false;
    ship.objectMeta.amount = 50;
    ship.objectMeta.rewardNave = "nave20";
    ship.objectMeta.explicationText = "a condition";
    const std::string kind = c.kind;
    ship.objectMeta.kills = kind == "kills";
    ship.objectMeta.daily = kind == "daily";
    ship.objectMeta.liga = kind == "liga";
    ship.objectMeta.gamesPlayed = kind == "races";
    // Called directly instead of through Tap, since this button was added after the scene was
    // built.
    fixture.shop->ClickedInShop(ship);
    ShopManager& shop = *fixture.shop;
    // Without a condition the ship is for sale even though buyable is false, and at 1000, not at
    // its amount of 50.
    if (c.sold) {
        EXPECT_EQ(shop.purchaseOptionsPrice->GetText(), "1000");
        EXPECT_TRUE(fixture.Shown(shop.purchaseOptionsBtn));
        EXPECT_FALSE(shop.unlockProgress->GetGameObject().ActiveSelf());
        fixture.Tap("ShopBuyButton");
        EXPECT_EQ(fixture.game.Profile().coins, 1000);
        EXPECT_EQ(fixture.game.Profile().currentNave, "nave20");
        return;
    }
    EXPECT_EQ(shop.unlockProgTxt->GetText(), c.progress);
    EXPECT_FLOAT_EQ(shop.unlockProgress->GetFillAmount(), c.fill);
    EXPECT_EQ(shop.purchaseOptionsExplication->GetText(), "a condition");
    EXPECT_TRUE(shop.purchaseOptionsExplication->GetGameObject().ActiveSelf());
    EXPECT_TRUE(shop.unlockProgressParent->ActiveSelf());
    EXPECT_FALSE(fixture.Shown(shop.purchaseOptionsBtn));
    EXPECT_FALSE(shop.purchaseOptionsPrice->GetGameObject().ActiveSelf());
    // Hiding the button is not enough: with no listener left, even a direct Invoke cannot buy a
    // ship that has to be earned.
    EXPECT_EQ(shop.purchaseOptionsBtn->OnClick().ListenerCount(), 0);
    EXPECT_EQ(fixture.game.Profile().coins, 2000);
}

// Both "liga" and "races" count the races played, hence the same 7/50 = 0.14.
INSTANTIATE_TEST_SUITE_P(Kinds, ShopCondition,
                         ::testing::Values(ConditionCase{"kills", "20/50", 0.4f, false},
                                           ConditionCase{"daily", "3/50", 0.06f, false},
                                           ConditionCase{"liga", "7/50", 0.14f, false},
                                           ConditionCase{"races", "7/50", 0.14f, false},
                                           ConditionCase{"none", "", 0.0f, true}));

TEST(ShopManager, AModelFliesInAndTheOneBeforeFliesOutButNotWhenTheSameShipIsTouchedAgain) {
    // No coins are needed here: touching a ship shows its model whether or not it is owned.
    ShopFixture fixture(ShopFixture::With(0));
    GameObject& first = fixture.Find("nave0");
    fixture.Tap("ShopShip-nave1");
    GameObject& second = fixture.Find("nave1");
    EXPECT_TRUE(first.ActiveSelf()) << "the old model leaves on its own";
    EXPECT_GT(glm::length(second.GetTransform().LocalPosition()), 1.0f) << "the new one starts away";
    // Long enough for both flights to end: the old model switches itself off and the new one rests
    // exactly at the origin.
    for (int i = 0; i < 120; ++i) fixture.game.world.Frame();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(second.GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(second.GetTransform().LocalRotation(), Math::Identity());

    // Were the same ship treated as a change, its model would be moving or on its way out during
    // these frames.
    fixture.Tap("ShopShip-nave1");
    for (int i = 0; i < 5; ++i) fixture.game.world.Frame();
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_EQ(second.GetTransform().LocalPosition(), Vec3(0.0f));
    // The models show only with the shop page.
    fixture.game.Game().RotateHome();
    fixture.game.world.Frame();
    EXPECT_FALSE(second.ActiveInHierarchy());
}

TEST(ShopManager, TheSelectedShipFliesTheNextRaceAndTheNextScene) {
    PlayerData profile = ShopFixture::With(0);
    // Added before the fixture takes the profile. As the ship is already owned, the tap selects it
    // with no coins to spend.
    profile.unlockedNaves->push_back("nave4");
    ShopFixture fixture(profile);
    fixture.Tap("ShopShip-nave4");
    RaceManager& race = *fixture.game.scene.race;
    ASSERT_TRUE(race.shopManager.playWithMesh);
    EXPECT_EQ(race.shopManager.playWithMesh->Name(), "nave4");
    fixture.Tap("ShopPlayWithButton");
    race.StartRaceFunc();
    fixture.game.world.Frame();
    ASSERT_TRUE(race.spacePlayer);
    EXPECT_EQ(race.spacePlayer->meshObject->Name(), "nave4");

    // The next scene starts from the saved choice.
    fixture.game.world.LoadScene(SceneIndex::OfLevel(2));
    fixture.game.world.Frame();
    fixture.game.world.Frame();
    // Looked up through the fixture again, because the reference above was bound before the new
    // scene was loaded.
    EXPECT_EQ(fixture.game.scene.race->shopManager.playWithMesh->Name(), "nave4");
}

}  // namespace
}  // namespace starlane
