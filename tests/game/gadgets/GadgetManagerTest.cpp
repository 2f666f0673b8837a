#include <gtest/gtest.h>

#include <map>

#include "GadgetFixture.h"
#include "engine/device/Input.h"
#include "engine/ui/Text.h"
#include "game/gadgets/GadgetDetectTouch.h"
#include "game/race/CountdownUI.h"
#include "game/ui/BtnPulse.h"

namespace starlane {
namespace {

using testing::GadgetFixture;

TEST(GadgetManager, DrawAndResultTable) {
    struct Case {
        int a, buildIndex, result;
    };
    for (const Case& c : {Case{0, 2, 0}, Case{35, 2, 0}, Case{36, 2, 2}, Case{79, 2, 2}, Case{80, 2, 3}, Case{99, 2, 3},
                          Case{50, 1, 2}, Case{50, 0, 0}, Case{99, 0, 0}}) {
        EXPECT_EQ(GadgetManager::ResultOfDraw(c.a, c.buildIndex), c.result) << c.a << " in scene " << c.buildIndex;
    }
    EXPECT_EQ(GadgetManager::ReelPosition(0), Vec3(0, 0, 0));
    EXPECT_EQ(GadgetManager::ReelPosition(1), Vec3(0, 4, 0));
    EXPECT_EQ(GadgetManager::ReelPosition(2), Vec3(0, 8, 0));
    EXPECT_EQ(GadgetManager::ReelPosition(3), Vec3(0, -4, 0));
}

// The spin: the button shows at once (not interactable), the reel runs 90 steps 0.025 s apart,
// then stops on the drawn result with the button interactable, pulsing and holding one listener.
// Frames of 5 ms make each wait exactly 0.025 s (a wait ends on the first frame after its time).
TEST(GadgetManager, SpinTimelineShowsTheResultOnTheButton) {
    GadgetFixture fixture;
    GadgetManager& manager = fixture.Manager();
    manager.BoxCollected();
    EXPECT_TRUE(fixture.Button().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(fixture.Button().IsInteractable());
    EXPECT_TRUE(manager.inSlot);
    BtnPulse* pulse = manager.FindPulse();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_EQ(pulse->GetTransform().LocalScale(), Vec3(pulse->shrinkBound));
    Transform& reel = manager.slotMachine->GetTransform();
    // The reel stays between the wrap points while it spins, x and z at 0.
    constexpr double Frame = 0.005;
    fixture.Run(2.24, Frame);
    EXPECT_TRUE(manager.inSlot) << "90 waits of 0.025 s are 2.25 s";
    EXPECT_EQ(manager.randomValue, 60.0f);
    EXPECT_GT(reel.LocalPosition().y, manager.endOfSlot - manager.slotSteps - 1e-4f);
    EXPECT_LE(reel.LocalPosition().y, manager.startOfSlot);
    fixture.Run(0.02, Frame);
    EXPECT_FALSE(manager.inSlot);
    EXPECT_TRUE(fixture.Button().IsInteractable());
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_EQ(reel.LocalPosition(), GadgetManager::ReelPosition(manager.resultInt));
    EXPECT_NE(manager.resultInt, GadgetManager::DiamondResult);
    EXPECT_EQ(fixture.Button().OnClick().ListenerCount(), 1);
    ASSERT_EQ(fixture.Ship().gadgetsDrawn.size(), 1u);
    EXPECT_EQ(fixture.Ship().gadgetsDrawn[0], manager.resultInt);
}

TEST(GadgetManager, TutorialSpinsAlwaysGiveFever) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        GadgetFixture fixture(SceneIndex::FirstScene);
        fixture.world.GetRandom().Seed(seed);
        fixture.Manager().BoxCollected();
        fixture.Run(3.1);
        EXPECT_EQ(fixture.Manager().resultInt, GadgetManager::FeverResult) << seed;
    }
}

// A second box during a spin shows and shrinks the button but starts no second spin; a box while
// a gadget waits drops its listener and spins again.
TEST(GadgetManager, BoxesDuringASpinAndWhileAGadgetWaits) {
    GadgetFixture fixture;
    GadgetManager& manager = fixture.Manager();
    manager.BoxCollected();
    fixture.Run(1.0, 0.005);
    manager.BoxCollected();
    fixture.Run(1.27, 0.005);
    EXPECT_FALSE(manager.inSlot) << "the first spin ends on its own time";
    EXPECT_EQ(fixture.Ship().gadgetsDrawn.size(), 1u);
    EXPECT_EQ(fixture.Button().OnClick().ListenerCount(), 1);
    manager.BoxCollected();
    fixture.world.Frame();
    EXPECT_EQ(fixture.Button().OnClick().ListenerCount(), 0) << "the waiting gadget is dropped";
    EXPECT_FALSE(fixture.Button().IsInteractable());
    fixture.Run(3.1);
    EXPECT_EQ(fixture.Ship().gadgetsDrawn.size(), 2u);
    EXPECT_TRUE(fixture.Ship().gadgetsFired.empty());
}

// Pressing fires the gadget; the button ends (not interactable at once, hidden a frame later).
TEST(GadgetManager, PressFiresTheWaitingGadgetAndHidesTheButton) {
    GadgetFixture fixture;
    GadgetManager& manager = fixture.Manager();
    manager.BoxCollected();
    fixture.Run(3.1);
    ASSERT_TRUE(fixture.Button().IsInteractable());
    fixture.Button().OnClick().Invoke();
    EXPECT_FALSE(fixture.Button().IsInteractable());
    EXPECT_FALSE(manager.FindPulse()->Enabled());
    fixture.world.Frame();
    fixture.world.Frame();
    EXPECT_FALSE(fixture.Button().GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(fixture.Ship().gadgetsFired, fixture.Ship().gadgetsDrawn);
}

// The opponents' shares over many seeded draws: 41 % fever (0..40), 24 % missile (41..64),
// 35 % mini missiles (65..99); a checkpoint marked for fever always gives fever.
TEST(GadgetManager, OpponentSharesOverManyDraws) {
    GadgetFixture fixture;
    std::map<int, int> counts;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) ++counts[fixture.Manager().AgentGadgetDraw(false)];
    EXPECT_NEAR(counts[GadgetManager::FeverResult] / double(Draws), 0.41, 0.015);
    EXPECT_NEAR(counts[GadgetManager::MisilResult] / double(Draws), 0.24, 0.015);
    EXPECT_NEAR(counts[GadgetManager::MiniMisilResult] / double(Draws), 0.35, 0.015);
    EXPECT_EQ(counts[GadgetManager::NoResult], 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fixture.Manager().AgentGadgetDraw(true), GadgetManager::FeverResult);
}

// The race start hands over the one list; an opponent that used a gadget leaves it for all three
// holders at once, and a second gadget under its name goes to another opponent.
TEST(GadgetManager, OpponentUsingAGadgetLeavesTheSharedListOfAllThreeHolders) {
    testing::RaceFixture fixture;
    fixture.Race().StartRaceFunc();
    fixture.world.Frame();
    GadgetManager& manager = *fixture.scene.gadgets.manager;
    ASSERT_EQ(manager.agentList, fixture.Race().onlyNpcAgentsList);
    ASSERT_EQ(fixture.scene.countdown->opponentNames, fixture.Race().onlyNpcAgentsList);
    const std::size_t before = manager.agentList->size();
    ASSERT_GE(before, 2u);
    SpaceAgent* first = (*manager.agentList)[0].Get();
    manager.AgentGadget(first, true);
    EXPECT_EQ(fixture.Race().onlyNpcAgentsList->size(), before - 1);
    EXPECT_EQ(std::find(fixture.scene.countdown->opponentNames->begin(), fixture.scene.countdown->opponentNames->end(),
                        first),
              fixture.scene.countdown->opponentNames->end());
    ASSERT_EQ(first->gadgetsDrawn.size(), 1u);
    EXPECT_TRUE(first->feverMode->ActiveSelf()) << "its fever is on (its ship shows at its turn of the countdown)";
    // Again under its name: fever for a random opponent that has not used one; the list is untouched.
    manager.AgentGadget(first, true);
    EXPECT_EQ(first->gadgetsDrawn.size(), 1u);
    EXPECT_EQ(manager.agentList->size(), before - 1);
    int others = 0;
    for (const Ref<SpaceAgent>& ship : *manager.agentList) others += static_cast<int>(ship->gadgetsDrawn.size());
    EXPECT_EQ(others, 1);
}

// Diamonds: the result credits the race's count at once and one diamond more when its icon
// arrives, once; a second result while icon 0 flies credits only the race's count.
TEST(GadgetManager, DiamondIconCreditsOnArrivalAndOnlyOnce) {
    GadgetFixture fixture;
    GadgetManager& manager = fixture.Manager();
    const int coins = fixture.Coins();
    manager.CollectDiamond();
    manager.CollectDiamond();
    EXPECT_EQ(fixture.Game().currentLevelDiamonds, 2);
    GameObject& icon = *manager.coinSpriteToSpawn.front();
    EXPECT_TRUE(icon.ActiveInHierarchy());
    EXPECT_EQ(fixture.Coins(), coins) << "nothing before the icon arrives";
    ASSERT_TRUE(fixture.RunUntil([&] { return !icon.ActiveInHierarchy(); }, 5.0));
    EXPECT_EQ(fixture.Coins(), coins + 1);
    fixture.Run(1.0);
    EXPECT_EQ(fixture.Coins(), coins + 1);
    // The counter shows the profile's diamonds with the race's.
    GameObject* counter = fixture.world.Find("DiamondCounter");
    ASSERT_NE(counter, nullptr);
    ui::Text* value = counter->GetTransform().GetChild(1).GetGameObject().GetComponent<ui::Text>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetText(), std::to_string(coins + 1 + 2));
    EXPECT_FALSE(fixture.Button().GetGameObject().ActiveInHierarchy()) << "hidden 1 s after the diamond result";
}

// Kills: each kill shows the first idle icon, counted when it arrives; with every icon in flight
// a kill shows nothing and counts nothing.
TEST(GadgetManager, KillIconsCountOnArrivalAndAFullPoolDropsTheKill) {
    GadgetFixture fixture;
    GadgetManager& manager = fixture.Manager();
    const int pool = static_cast<int>(manager.killSpriteToSpawn.size());
    ASSERT_GE(pool, 2);
    const int kills = fixture.Kills();
    for (int i = 0; i < pool + 2; ++i) manager.EnemyKilled();
    for (const Ref<GameObject>& icon : manager.killSpriteToSpawn) EXPECT_TRUE(icon->ActiveInHierarchy());
    EXPECT_EQ(fixture.Kills(), kills);
    ASSERT_TRUE(fixture.RunUntil(
        [&] {
            for (const Ref<GameObject>& icon : manager.killSpriteToSpawn)
                if (icon->ActiveInHierarchy()) return false;
            return true;
        },
        5.0));
    EXPECT_EQ(fixture.Kills(), kills + pool);
    // A fever ram reaches the same icons through the screen controller.
    fixture.Game().EnemyKillHelper();
    EXPECT_TRUE(manager.killSpriteToSpawn.front()->ActiveInHierarchy());
}

// A tap anywhere presses the button while it is interactable; every tap gives the Selection
// haptic. A touch that moved counts only when shorter than 0.1 s.
TEST(GadgetDetectTouch, TapsPressTheInteractableButton) {
    struct Case {
        const char* what;
        bool interactable, moved;
        double heldSeconds;
        bool pressed, haptic;
    };
    for (const Case& c :
         {Case{"quick tap", true, false, 0.2, true, true}, Case{"long still touch", true, false, 1.7, false, false},
          Case{"tap on a hidden gadget", false, false, 0.2, false, true},
          Case{"drag", true, true, 0.3, false, false}}) {
        GadgetFixture fixture;
        ui::Button& button = fixture.Button();
        button.GetGameObject().SetActive(true);
        button.SetInteractable(c.interactable);
        int presses = 0;
        button.OnClick().AddListener(fixture.Manager(), [&presses] { ++presses; });
        Input& input = fixture.world.GetSystem<Input>();
        input.Inject(InputEvent::FingerDown(1, Vec2(100, 100)));
        fixture.world.Frame();
        if (c.moved) {
            input.Inject(InputEvent::FingerMove(1, Vec2(160, 120)));
            fixture.world.Frame();
        }
        fixture.Run(c.heldSeconds);
        input.Inject(InputEvent::FingerUp(1, Vec2(160, 120)));
        fixture.world.Frame();
        fixture.world.Frame();
        EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.what;
        bool selection = false;
        for (const HapticRecord& r : fixture.world.GetSystem<Haptics>().History())
            selection = selection || r.kind == HapticKind::Selection;
        EXPECT_EQ(selection, c.haptic) << c.what;
    }
}

}  // namespace
}  // namespace starlane
