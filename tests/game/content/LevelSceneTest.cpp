/*
 * Runs whole level scenes the way a player meets them and checks what shows, sounds, buzzes and
 * opens. Input goes in as taps on named UI objects or as injected finger events, and the game
 * moves on as frames are run. Tests that use the menu's Play button first tap through the two
 * consent buttons, while others call the game or race manager directly to reach a state sooner.
 * The results are read from state the world shares: the current page, the haptic history, screen
 * rectangles and the trail's points.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/device/Haptics.h"
#include "engine/device/Input.h"
#include "engine/device/LinkOpener.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/FrameTimeOverlay.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailEffect.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/ShipColours.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/race/RaceFixture.h"
#include "game/ships/ShipLivery.h"
#include "game/ui/GameLinks.h"
#include "support/QuietWorld.h"
#include "support/TapByName.h"

namespace starlane {
namespace {

// Needs no race fixture: a bare world is enough once the game's scenes are registered.
// Registration has to come before the lookup and the load, which both go by scene index.
TEST(LevelScene, NoEffectPlaysBeforeTheRace) {
    World world(testing::QuietSettings());
    GameScenes::Register(world);
    ASSERT_TRUE(world.Scenes().HasScene(SceneIndex::OfLevel(1)));
    world.LoadScene(SceneIndex::OfLevel(1));
    // Gives an effect that starts by itself after loading the time to do so, which a check right
    // after the load could miss.
    world.RunFrames(30);
    std::vector<ParticleEffect*> effects = world.FindObjectsOfType<ParticleEffect>();
    // With no effects found, the loop below would pass without checking anything.
    ASSERT_FALSE(effects.empty());
    for (ParticleEffect* effect : effects) EXPECT_FALSE(effect->IsPlaying()) << effect->Name() << " plays on the menu";
}

// The pages as a player meets them: a new player answers the consent question, a tap on the play
// button starts the race, and the finish brings up the results page that holds the rows the race
// fills.
TEST(LevelScene, PlayButtonStartsTheRaceAndTheFinishShowsTheResults) {
    testing::RaceFixture fixture;
    GameManager& game = fixture.Game();
    using Page = GameManager::PageState;
    ASSERT_EQ(game.currentState, Page::StartMenu);
    ASSERT_NE(fixture.world.Find("ConsentAcceptButton"), nullptr) << "a new player is asked first";
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentOkButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PlayButton"));
    EXPECT_EQ(game.currentState, Page::Play);
    // The ship must exist before the next statement dereferences it to finish the race.
    ASSERT_TRUE(fixture.Race().spacePlayer) << "the field is set up";

    // Called directly, so the test reaches the results page without flying the course.
    fixture.Race().FinishAnimation(*fixture.Race().spacePlayer);
    EXPECT_EQ(game.currentState, Page::LevelWin);
    GameObject* results = game.LevelWinMenu.Get();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->ActiveInHierarchy());
    EXPECT_FALSE(game.MainMenu->ActiveInHierarchy());
    // An empty list would let the loop pass unchecked. The loop then ties the rows to this page:
    // rows that hung under another page would be filled without being seen among the results.
    ASSERT_FALSE(fixture.Race().winnersNames.empty());
    for (const Ref<ui::Text>& row : fixture.Race().winnersNames)
        EXPECT_TRUE(row->GetTransform().IsChildOf(results->GetTransform()));
}

// The whole-screen tap belongs to the race: a tap on the menu gives no pulse, a Play press its
// button's one, and a tap during the race the tap's own.
TEST(LevelScene, OnlyTheRaceTurnsAnyTapIntoAPulse) {
    testing::RaceFixture fixture;
    World& world = fixture.world;
    ASSERT_TRUE(testing::TapByName(world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(world, "ConsentOkButton"));
    world.RunFrames(90);
    Haptics& haptics = world.GetSystem<Haptics>();
    // Drops any pulses from the consent taps, so the counts below start from zero.
    haptics.ClearHistory();
    ASSERT_TRUE(testing::TapByName(world, "LevelTitle"));
    EXPECT_EQ(haptics.History().size(), 0u) << "a tap on the menu";
    ASSERT_TRUE(testing::TapByName(world, "PlayButton"));
    // The menu tap left the history empty, so the one entry is this press. A second would mean
    // that the whole-screen tap had answered the same press.
    EXPECT_EQ(haptics.History().size(), 1u) << "the button's own pulse only";
    world.RunFrames(90);
    // Removes the Play press's pulse, so the single entry expected at the end belongs to the tap
    // in the race.
    haptics.ClearHistory();
    const Vec2 middle = world.GetSystem<Screen>().Size() * 0.5f;
    // Injected directly because no named object is being tapped. Down and up get a frame each, so
    // the game sees a press and then a release, and both carry finger id 1, which makes them one
    // touch.
    world.GetSystem<Input>().Inject(InputEvent::FingerDown(1, middle));
    world.Frame();
    world.GetSystem<Input>().Inject(InputEvent::FingerUp(1, middle));
    world.Frame();
    ASSERT_EQ(haptics.History().size(), 1u) << "a tap in the race";
    EXPECT_EQ(haptics.History().back().kind, HapticKind::Selection);
}

// The link buttons of the about and configuration pages open the game's links through the link
// opener, a tap gives the click sound and the haptic tick, and the speed buttons step the time.
TEST(LevelScene, PageButtonsOpenTheirLinksAndGiveFeedback) {
    testing::RaceFixture fixture;
    World& world = fixture.world;
    std::vector<std::string> opened;
    // Replaces the opener with one that records the address and reports success, so the test can
    // read what a tap would have opened.
    world.GetSystem<LinkOpener>().SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::string error;
    // The expected addresses come from the game's default links file, so changing a link there
    // needs no change here. If the file does not load, the test stops and prints the reason.
    const std::optional<GameLinks> links = GameLinks::Load(GameLinks::DefaultFile(), error);
    ASSERT_TRUE(links) << error;
    ASSERT_TRUE(testing::TapByName(world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(world, "ConsentOkButton"));

    fixture.Game().GoAbout();
    // A tap on a page gives no pulse of its own (the race's whole-screen tap is off with the
    // joystick): a button gives its one.
    Haptics& haptics = world.GetSystem<Haptics>();
    haptics.ClearHistory();
    ASSERT_TRUE(testing::TapByName(world, "AboutContent"));
    // The number of pulses a tap outside the buttons gives; a button must then add exactly one to
    // it.
    const std::size_t elsewhere = haptics.History().size();
    EXPECT_EQ(elsewhere, 0u);
    const std::pair<const char*, std::string> aboutCases[] = {{"RateUsButton", links->rateUs},
                                                              {"MoreGamesButton", links->moreGames},
                                                              {"PrivacyLinkButton", links->privacy},
                                                              {"PlatformPrivacyButton", links->platformPrivacy},
                                                              {"AnalyticsPrivacyButton", links->analyticsTerms},
                                                              {"InstagramButton", links->instagram},
                                                              {"FacebookButton", links->facebookApp},
                                                              {"TwitterButton", links->twitter},
                                                              {"YoutubeButton", links->youtube},
                                                              {"HomePageButton", links->home}};
    // Both records are cleared for each button, so one that does nothing fails instead of passing
    // on its predecessor's result. Only the first opened address is compared here, which allows
    // others after it; on the configuration page below the list must hold exactly the one.
    for (const auto& [name, url] : aboutCases) {
        opened.clear();
        haptics.ClearHistory();
        ASSERT_TRUE(testing::TapByName(world, name));
        ASSERT_FALSE(opened.empty()) << name;
        EXPECT_EQ(opened.front(), url) << name;
        ASSERT_EQ(haptics.History().size(), elsewhere + 1) << name;
        for (const HapticRecord& pulse : haptics.History()) EXPECT_EQ(pulse.kind, HapticKind::Selection);
        GameObject* click = world.Find("ButtonClick");
        ASSERT_NE(click, nullptr);
        EXPECT_TRUE(click->GetComponent<AudioSource>()->IsPlaying()) << name;
    }

    ASSERT_TRUE(testing::TapByName(world, "SpeedUpButton"));
    ASSERT_TRUE(testing::TapByName(world, "SpeedUpButton"));
    // Two taps bring the scale to 3, and the label shows it without decimals. SpeedOneButton then
    // goes from 3 back to 1 in a single tap.
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 3.0f);
    EXPECT_EQ(world.Find("SpeedText")->GetComponent<ui::Text>()->GetText(), "3");
    ASSERT_TRUE(testing::TapByName(world, "SpeedOneButton"));
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);

    fixture.Game().GoConfig();
    const std::pair<const char*, std::string> configCases[] = {{"PrivacyPolicyButton", links->privacy},
                                                               {"AnalyticsTermsButton", links->analyticsTerms}};
    for (const auto& [name, url] : configCases) {
        opened.clear();
        ASSERT_TRUE(testing::TapByName(world, name));
        EXPECT_EQ(opened, std::vector<std::string>{url}) << name;
    }
}

// The race HUD at portrait, landscape and a squarer window: every element on the screen, none over
// another, and the joystick in the lower left quarter, off the ship in the middle.
// Every visible point of the player's trail, as pixels from the top of a 540 x 960 screen seen
// through the game's camera.
std::vector<float> TrailScreenRows(World& world, const SpacePlayer& ship) {
    const Camera* camera = world.FindObjectOfType<Camera>();
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns a vector. Execution goes on after a failure, so the null check below is still
    // needed; the caller then gets an empty list.
    EXPECT_NE(camera, nullptr);
    std::vector<float> rows;
    if (!camera || !ship.trail) return rows;
    const TrailRibbon& ribbon = ship.trail->Ribbon();
    for (const TrailPoint& point : ribbon.Points()) {
        if (ribbon.ColourOf(point).w < 0.05f) continue;  // faded out
        // The 540 and 960 have to match the size that the test sets on the Screen. Rows grow
        // downwards, so a larger one is lower on the screen.
        rows.push_back(WorldToScreen(camera->View(), 540, 960, point.position).y);
    }
    return rows;
}

// Length of the ribbon from its oldest point to the ship (units).
float TrailLength(const SpacePlayer& ship) {
    // The trail is dereferenced without a check, so a caller must first make sure that the ship
    // has one.
    const std::deque<TrailPoint>& points = ship.trail->Ribbon().Points();
    // Takes the straight line between the two ends, so a curved ribbon measures shorter than its
    // path. A single point is both ends at once and gives 0, the same as no points.
    return points.empty() ? 0.0f : glm::distance(points.front().position, points.back().position);
}

TEST(LevelScene, TrailShowsSpeedAndStaysAboveTheJoystick) {
    testing::RaceFixture fixture;
    World& world = fixture.world;
    world.GetSystem<Screen>().SetSize(540, 960);
    RaceManager& race = fixture.Race();
    race.StartRaceFunc();
    // Waits for gameOver to clear before anything is measured. The limit is 60 x 30 = 1800 frames,
    // after which the test fails instead of running on for ever.
    ASSERT_TRUE(world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 30));
    SpacePlayer& ship = fixture.Ship();
    ASSERT_TRUE(ship.trail);
    // UI rectangles count y upwards and the trail rows count it downwards, so the joystick's upper
    // edge is flipped. An edge at 300 becomes row 960 - 300 = 660: a trail point in row 600 is
    // clear of it, one in row 700 is too low.
    const float joystickTop = 960.0f - race.joystick->GetComponent<ui::RectTransform>()->ScreenRect().YMax();
    for (const Ref<SpaceAgent>& flyer : race.agentList) {
        // A flyer without a mesh gets a null livery, so it fails the assert below instead of
        // crashing here.
        const ShipLivery* livery = flyer->meshObject ? flyer->meshObject->GetComponent<ShipLivery>() : nullptr;
        ASSERT_NE(livery, nullptr);
        // The conversion to three components leaves out alpha, so a translucent trail can still
        // match its engine colour.
        EXPECT_EQ(glm::vec3(flyer->trail->Settings().startColour),
                  glm::vec3(ShipColours::Scheme(livery->scheme).engine))
            << flyer->agentName << "'s trail is not in its engines' colour";
    }

    world.RunFrames(120);  // up to cruising speed
    // Taken before the boost as the measure for it: a cruising length of 10 units asks for more
    // than 14 while boosting.
    const float cruising = TrailLength(ship);
    const std::vector<float> cruisingRows = TrailScreenRows(world, ship);
    // Without visible points the loop over the rows would pass with nothing checked.
    ASSERT_FALSE(cruisingRows.empty());
    EXPECT_GT(cruising, 5.0f) << "a trail a player sees";
    for (const float row : cruisingRows) EXPECT_LT(row, joystickTop) << "the trail reaches down to the joystick";

    ship.StartRoutine(ship.Booster(1.5f));
    world.RunFrames(45);
    // Had the boost already ended, the length below would describe ordinary flight and say nothing
    // about boosting.
    ASSERT_TRUE(ship.boost);
    EXPECT_GT(TrailLength(ship), 1.4f * cruising) << "a boost shows in the trail's length";
    for (const float row : TrailScreenRows(world, ship))
        EXPECT_LT(row, joystickTop) << "the boosting trail reaches down to the joystick";
}

TEST(LevelScene, RaceHudHoldsAtEveryAspect) {
    testing::RaceFixture fixture;
    World& world = fixture.world;
    ASSERT_TRUE(testing::TapByName(world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(world, "ConsentOkButton"));
    ASSERT_TRUE(testing::TapByName(world, "PlayButton"));
    // Some are shown only later in the race (the gadget button): found shown or not.
    const auto find = [&world](const std::string& name) -> ui::RectTransform* {
        // Passing true includes inactive objects. The first rectangle with the name is returned,
        // or null when there is none, and the caller asserts on that with the name in the message.
        for (ui::RectTransform* rect : world.FindObjectsOfType<ui::RectTransform>(true))
            if (rect->Name() == name) return rect;
        return nullptr;
    };
    // The order matters: rects is filled in the same order, and rects[0] is read as the joystick
    // further down.
    const char* names[] = {"Joystick", "GadgetButton", "PositionText", "ProgressBack", "DiamondCounter", "KillCounter"};
    FrameTimeOverlay& overlay = world.GetSystem<RenderSystem>().Overlay();
    for (const Vec2 size : {Vec2(540.0f, 960.0f), Vec2(1280.0f, 720.0f), Vec2(900.0f, 600.0f)}) {
        world.GetSystem<Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // One frame lets the layout take up the new size; without it the rectangles could still be
        // those of the previous aspect.
        world.Frame();
        std::vector<ui::Rect> rects;
        for (const char* name : names) {
            ui::RectTransform* element = find(name);
            ASSERT_NE(element, nullptr) << name;
            const ui::Rect rect = element->ScreenRect();
            EXPECT_GE(rect.XMin(), 0.0f) << name << " at " << size.x << "x" << size.y;
            EXPECT_GE(rect.YMin(), 0.0f) << name << " at " << size.x << "x" << size.y;
            EXPECT_LE(rect.XMax(), size.x) << name << " at " << size.x << "x" << size.y;
            EXPECT_LE(rect.YMax(), size.y) << name << " at " << size.x << "x" << size.y;
            rects.push_back(rect);
        }
        // The frame-time overlay, turned from its y-down pixels into the UI's y-up ones.
        const glm::vec4 panel = overlay.PanelRect(static_cast<int>(size.x), static_cast<int>(size.y));
        // The panel holds x, y, width and height, with y at its top edge. A UI rectangle starts
        // from its bottom edge, so y and height are both taken off the screen height: a panel at y
        // 10 and 50 high on a 960 screen starts at 900.
        const ui::Rect overlayRect{panel.x, size.y - panel.y - panel.w, panel.z, panel.w};
        EXPECT_GE(overlayRect.XMin(), 0.0f) << "overlay at " << size.x << "x" << size.y;
        EXPECT_GE(overlayRect.YMin(), 0.0f) << "overlay at " << size.x << "x" << size.y;
        EXPECT_LE(overlayRect.XMax(), size.x) << "overlay at " << size.x << "x" << size.y;
        EXPECT_LE(overlayRect.YMax(), size.y) << "overlay at " << size.x << "x" << size.y;
        for (std::size_t a = 0; a < rects.size(); ++a) {
            // Overlap is measured as an area. Rectangles that merely share an edge overlap in zero
            // width or height, so touching is allowed.
            const ui::Rect both = ui::Rect::Intersect(rects[a], overlayRect);
            EXPECT_EQ(both.width * both.height, 0.0f)
                << "the frame-time overlay over " << names[a] << " at " << size.x << "x" << size.y;
        }
        // b starts after a, so the six elements give 15 pairs, each tested once, and no element is
        // compared with itself, which would count as an overlap.
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                EXPECT_EQ(
                    ui::Rect::Intersect(rects[a], rects[b]).width * ui::Rect::Intersect(rects[a], rects[b]).height,
                    0.0f)
                    << names[a] << " over " << names[b] << " at " << size.x << "x" << size.y;
        const Vec2 stick = rects[0].Center();
        // The centre must lie more than a quarter of the joystick's width to the left of the
        // middle. For one 200 wide on a 540 screen, that is left of 270 - 50 = 220.
        EXPECT_LT(stick.x, size.x / 2.0f - rects[0].width / 4.0f) << "the joystick leaves the middle free";
    }
}

}  // namespace
}  // namespace starlane
