/*
 * Builds the whole HUD canvas of a level in code: race page, countdown, joystick, results, menus,
 * shop, map, settings and pop-ups. LevelHud::Build makes the canvas and hands it, or a page
 * already built on it, to one builder after another; the builders create their widgets through
 * HudWidgets and return the handles that other code needs to fill, show or wire them. No button
 * gets an action here, and text known only later starts empty or with a placeholder. Creation
 * order matters, because widgets that share a place rely on the later sibling lying on top.
 * Alternatives that share one rectangle are laid over each other and told apart by their active
 * state.
 */
#include "game/content/LevelHud.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/HudWidgets.h"
#include "game/core/SceneIndex.h"
#include "game/race/CountdownUI.h"
#include "game/race/RaceManager.h"

namespace starlane {

namespace {

using ui::Color;
using ui::RectTransform;
using W = HudWidgets;
namespace C = HudColours;

// The results panel has room for this many rows and no more. Row six sits 775 units below the
// panel's top, and a seventh at 865 would run into the level pictures, which are centred at 960
// and 230 tall.
constexpr int ResultRows = 6;
// Shared by the bar's background and its fill, so that both have the same ends. It is also the
// distance a marker travels from the start to the end of the track.
constexpr float ProgressBarWidth = 640.0f;
// Anchors are shares of the parent with y pointing up. Offsets from Top are therefore negative to
// go down into the parent, and offsets from Bottom are positive to go up into it.
const Vec2 Top{0.5f, 1.0f};
const Vec2 Centre{0.5f, 0.5f};
const Vec2 Bottom{0.5f, 0.0f};

// A page over the whole canvas with a dim backdrop that takes the touches meant for the scene.
RectTransform& BackedPage(World& world, const std::string& name, RectTransform& canvas) {
    // The dim image sits on the page's own object, not on a child. It thus appears and disappears
    // with the page and lies behind whatever the caller adds to it.
    RectTransform& page = W::Filling(world, name, canvas);
    page.GetGameObject().AddComponent<ui::Image>().SetColor(C::Dim);
    return page;
}

// The title of a page, under the counters.
void PageTitle(World& world, RectTransform& page, const std::string& text) {
    W::Label(world, "Title", page, Top, {0.0f, -230.0f}, {900.0f, 130.0f}, text, 96.0f);
}

// The race page: place text, and the progress bar with the leader's and the player's markers
// (hidden until the race moves them).
LevelHud::RacePage BuildRacePage(World& world, RectTransform& canvas) {
    // The race page has no backdrop image, so the track stays visible behind it and touches are
    // not caught by the page itself.
    RectTransform& page = W::Filling(world, "RacePage", canvas);
    ui::Text& positionText =
        W::Label(world, "PositionText", page, {0.0f, 1.0f}, {170.0f, -230.0f}, {300.0f, 150.0f}, "", 110.0f);
    ui::Image& barBack =
        W::Panel(world, "ProgressBack", page, Top, {130.0f, -230.0f}, {ProgressBarWidth, 34.0f}, C::BarBack, "bar");
    // The fill is a child of the background with the same size and the same centre. Where the fill
    // amount leaves it short, the background shows through as the part still to fly.
    ui::Image& bar = W::Panel(world, "ProgressBar", *barBack.GetComponent<RectTransform>(), Centre, {0.0f, 0.0f},
                              {ProgressBarWidth, 34.0f}, C::Blue, "bar");
    bar.MakeFilled(ui::FillMethod::Horizontal);
    RectTransform& barRect = *bar.GetComponent<RectTransform>();
    // Both markers are anchored to the middle of the bar's left end, so a marker's x offset is its
    // distance along the bar: 0 is the start, 320 is half way and 640 the end. The player's marker
    // is made second and slightly smaller, so the leader's disc still shows as a rim when the two
    // meet.
    ui::Image& leaderMarker =
        W::Panel(world, "FirstPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f}, C::Leader, "circle");
    ui::Image& playerMarker =
        W::Panel(world, "PlayerPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}, C::Green, "circle");
    ui::Text& playerMarkerName =
        W::Label(world, "PlayerPositionName", barRect, {0.0f, 0.5f}, {0.0f, -50.0f}, {300.0f, 50.0f}, "", 34.0f);
    // The name rides with the player's marker.
    playerMarkerName.GetTransform().SetParent(&playerMarker.GetTransform(), false);
    // The label was anchored to the bar's left end, and those same anchors would now mean the left
    // edge of the 40 unit marker, 20 units off its middle. Centred anchors put the name right
    // under the marker, with the offset of -50 now counted from the marker's centre.
    playerMarkerName.GetComponent<RectTransform>()->SetAnchors(Centre, Centre);
    leaderMarker.GetGameObject().SetActive(false);
    // This hides the name as well, since the label has just become a child of the marker.
    playerMarker.GetGameObject().SetActive(false);
    return {page, positionText, bar, leaderMarker, playerMarker, playerMarkerName};
}

// The countdown on the race page: the numbers 3, 2, 1, "GO!" and the opponents panel, all hidden
// until the countdown shows them.
CountdownUI& BuildCountdown(World& world, RectTransform& racePage) {
    // The countdown is a child of the race page, so hiding that page hides it too. The object that
    // carries the component stays active here; its numbers and the opponents panel are what gets
    // switched off.
    RectTransform& rect = W::Filling(world, "CountdownUI", racePage);
    CountdownUI& countdown = rect.GetGameObject().AddComponent<CountdownUI>();
    // The order is the index used in countDownNumbers: entry 0 is "GO!" and entry n is the number
    // n, so counting down from 3 to 0 walks the array backwards. Reordering these strings would
    // change what the countdown shows at each step.
    const char* numbers[4] = {"GO!", "1", "2", "3"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The four labels share one spot in the middle of the screen, so the one before has to be
        // hidden when the next is shown.
        ui::Text& number = W::Label(world, std::string("Count") + numbers[i], rect, Centre, {0.0f, 120.0f},
                                    {700.0f, 400.0f}, numbers[i], 320.0f);
        number.SetColor(i == 0 ? C::Green : Color::White());
        number.GetGameObject().SetActive(false);
        countdown.countDownNumbers[i] = &number.GetGameObject();
    }
    ui::Image& panel = W::Panel(world, "OpponentImage", rect, Centre, {0.0f, 150.0f}, {720.0f, 760.0f}, C::Panel);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    countdown.opponentImage = &panel.GetGameObject();
    countdown.opponentsTitle =
        &W::Label(world, "OpponentsTitle", panelRect, Top, {0.0f, -80.0f}, {640.0f, 100.0f}, "Opponents", 64.0f);
    // Aligned to the top, so a short list of names starts right under the title and grows
    // downwards instead of floating in the middle of the panel.
    countdown.opponentsText = &W::Label(world, "OpponentsText", panelRect, Centre, {0.0f, -50.0f}, {640.0f, 560.0f}, "",
                                        54.0f, ui::TextAnchor::UpperCenter);
    // Hiding the panel is enough for the title and the list, which are its children. They keep
    // their own active state and come back with it.
    panel.GetGameObject().SetActive(false);
    return countdown;
}

// The on-screen joystick in the bottom left corner of the canvas, clear of the ship in the middle
// (the gadget button holds the right corner); the screen controller shows it on the race page only.
ui::Joystick& BuildJoystick(World& world, RectTransform& canvas) {
    // Anchored to the canvas corner, the 360 unit square is centred at (250, 300) and so covers 70
    // to 430 across and 120 to 480 up.
    RectTransform& stickRect = W::Element(world, "Joystick", canvas, {0.0f, 0.0f}, {250.0f, 300.0f}, {360.0f, 360.0f});
    ui::Image& stickBack = stickRect.GetGameObject().AddComponent<ui::Image>("joystick-background");
    stickBack.SetColor(Color::White().WithAlpha(0.35f));
    RectTransform& handle = W::Element(world, "Handle", stickRect, Centre, {0.0f, 0.0f}, {150.0f, 150.0f});
    ui::Image& handleImage = handle.GetGameObject().AddComponent<ui::Image>("circle");
    handleImage.SetColor(Color::White().WithAlpha(0.8f));
    // The knob must not take touches itself. With this off, a finger that lands on the knob
    // reaches the background below it, whose object carries the Joystick component.
    handleImage.SetRaycastTarget(false);
    ui::Joystick& joystick = stickRect.GetGameObject().AddComponent<ui::Joystick>();
    joystick.SetHandle(&handle);
    return joystick;
}

// A level picture holder: a disc with the level's caption inside (LevelWinPage fills both).
ui::Image& LevelPicture(World& world, const std::string& name, RectTransform& parent, Vec2 position) {
    // The holder alone is returned, so code that fills the caption has to reach it as the holder's
    // child. Both pictures of the results page are made here and differ in name and position.
    ui::Image& holder = W::Panel(world, name, parent, Top, position, {230.0f, 230.0f}, C::Blue, "circle");
    ui::Text& caption = W::Label(world, "Caption", *holder.GetComponent<RectTransform>(), Centre, {0.0f, 0.0f},
                                 {210.0f, 120.0f}, "", 46.0f);
    caption.SetColor(C::Ink);
    return holder;
}

// The results page: the outcome's banner (and the crown after a win), a row per place whose
// name, time and gap the race controller fills (the player's row turns green), the pictures of
// this level and the next, one progress mark per race of the level, and the collect, continue,
// replay and bonus buttons.
LevelHud::ResultsPage BuildResultsPage(World& world, RectTransform& canvas) {
    RectTransform& page = W::Filling(world, "ResultsPage", canvas);
    // The panel is 1700 units tall and centred 1020 below the top, so it runs from 170 to 1870 and
    // just fits a canvas of 1920 units. Offsets of its children are measured from the panel's top
    // edge, not from the screen's.
    ui::Image& panel = W::Panel(world, "ResultsPanel", page, Top, {0.0f, -1020.0f}, {900.0f, 1700.0f}, C::Panel);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    ui::Image& crown =
        W::Panel(world, "ResultsCrown", panelRect, Top, {0.0f, -65.0f}, {150.0f, 110.0f}, C::Leader, "crown");
    crown.GetGameObject().SetActive(false);
    W::Label(world, "ResultsTitle", panelRect, Top, {0.0f, -145.0f}, {700.0f, 60.0f}, "Results", 46.0f)
        .SetColor(C::Muted);
    ui::Text& banner = W::Label(world, "ResultsBanner", panelRect, Top, {0.0f, -220.0f}, {840.0f, 100.0f}, "", 88.0f);
    std::vector<Ref<ui::Text>> rows;
    std::vector<Ref<ui::Text>> times;
    std::vector<Ref<ui::Text>> gaps;
    const Vec2 left{0.0f, 0.5f};
    // Rows are 80 units tall and 90 apart, which leaves a gap of 10: row one is at -325, row two
    // at -415 and row six at -775. A row belongs to a place, not to a racer, so its place text is
    // written once here and is not handed back.
    for (int i = 0; i < ResultRows; ++i) {
        ui::Image& rowImage =
            W::Panel(world, "Row" + std::to_string(i + 1), panelRect, Top,
                     {0.0f, -325.0f - 90.0f * static_cast<float>(i)}, {840.0f, 80.0f}, Color::White(), "button");
        RectTransform& rowRect = *rowImage.GetComponent<RectTransform>();
        ui::Text& place = W::Label(world, "Place", rowRect, left, {70.0f, 0.0f}, {110.0f, 76.0f},
                                   RaceManager::PlaceToString(i + 1), 42.0f);
        place.SetColor(C::Ink);
        // The columns are set by centre and width within the 840 unit row: the name covers 140 to
        // 440, the time 450 to 630 and the gap 645 to 815. Widening one of them means moving its
        // neighbours. Times and gaps are right-aligned so that their last digits line up from row
        // to row.
        ui::Text& name = W::Label(world, "Name", rowRect, left, {290.0f, 0.0f}, {300.0f, 76.0f}, "", 44.0f,
                                  ui::TextAnchor::MiddleLeft);
        name.SetColor(C::Ink);
        ui::Text& time = W::Label(world, "Time", rowRect, left, {540.0f, 0.0f}, {180.0f, 76.0f}, "", 40.0f,
                                  ui::TextAnchor::MiddleRight);
        time.SetColor(C::Ink);
        ui::Text& gap = W::Label(world, "Gap", rowRect, left, {730.0f, 0.0f}, {170.0f, 76.0f}, "", 36.0f,
                                 ui::TextAnchor::MiddleRight);
        gap.SetColor(C::Gap);
        // The three lists run in parallel: index i in each of them belongs to place i + 1. Adding
        // to one without the others would pair a name with another racer's time.
        rows.emplace_back(&name);
        times.emplace_back(&time);
        gaps.emplace_back(&gap);
    }

    ui::Image& current = LevelPicture(world, "CurrentLevelImage", panelRect, {-240.0f, -960.0f});
    W::Label(world, "NextArrow", panelRect, Top, {0.0f, -960.0f}, {200.0f, 120.0f}, ">", 110.0f);
    ui::Image& next = LevelPicture(world, "NextLevelImage", panelRect, {240.0f, -960.0f});

    W::Label(world, "ProgressTitle", panelRect, Top, {0.0f, -1125.0f}, {760.0f, 70.0f}, "Races of this level", 44.0f)
        .SetColor(C::Muted);
    std::vector<Ref<GameObject>> marks;
    const float markWidth = 220.0f;
    for (int i = 0; i < LevelHud::RacesPerLevel; ++i) {
        // Centres the marks around the middle of the panel for whatever count is set. Three races
        // would give -250, 0 and 250; two would give -125 and 125, which is why the half is taken
        // in floating point and not as an integer division.
        const float x = (static_cast<float>(i) - (LevelHud::RacesPerLevel - 1) / 2.0f) * (markWidth + 30.0f);
        // The empty slot stays when its mark is hidden; the mark fills it as races are won.
        W::Panel(world, "ProgressSlot" + std::to_string(i + 1), panelRect, Top, {x, -1190.0f}, {markWidth, 50.0f},
                 C::BarBack, "bar");
        // The mark covers its slot exactly and is made after it, so it lies on top. The list
        // returned holds the mark's object, not the slot, which lets a mark be switched off while
        // its slot stays.
        ui::Image& mark = W::Panel(world, "ProgressMark" + std::to_string(i + 1), panelRect, Top, {x, -1190.0f},
                                   {markWidth, 50.0f}, C::Green, "bar");
        mark.MakeFilled(ui::FillMethod::Horizontal);
        mark.SetFillAmount(1.0f);  // races before the one just won show full
        marks.emplace_back(&mark.GetGameObject());
    }

    // The collect and continue buttons fill the same rectangle, 560 by 160 at -1380, so they are
    // meant to take turns. Nothing is hidden here; the code that runs the page decides which one
    // is showing.
    W::LabelledButton collect =
        W::Button(world, "CollectButton", panelRect, Top, {0.0f, -1380.0f}, {560.0f, 160.0f}, "x10", C::Leader, 76.0f);
    collect.label.SetColor(C::Ink);
    W::LabelledButton proceed = W::Button(world, "ContinueButton", panelRect, Top, {0.0f, -1380.0f}, {560.0f, 160.0f},
                                          "Continue", C::DarkGreen, 70.0f);
    W::LabelledButton again = W::Button(world, "PlayAgainButton", panelRect, Top, {-210.0f, -1580.0f}, {400.0f, 130.0f},
                                        "Play again", C::DeepBlue, 54.0f);
    W::LabelledButton bonus = W::Button(world, "BonusButton", panelRect, Top, {210.0f, -1580.0f}, {400.0f, 130.0f},
                                        "Bonus level", C::Red, 54.0f);
    // An empty layer over the whole page, made last so that what is put into it appears in front
    // of the panel and not behind it.
    RectTransform& confetti = W::Filling(world, "Confetti", page);
    // The values are matched to the fields of ResultsPage by position. Names, times and gaps have
    // the same type, as do several of the buttons, so swapping two of them would still compile and
    // fill the wrong widgets.
    return {page,
            panel,
            crown.GetGameObject(),
            banner,
            std::move(rows),
            std::move(times),
            std::move(gaps),
            current,
            next,
            std::move(marks),
            collect.button,
            collect.label,
            proceed.button,
            again.button,
            bonus.button,
            confetti};
}

// The page of a lost race: try again or back to the menu.
LevelHud::GameOverPage BuildGameOverPage(World& world, RectTransform& canvas) {
    // Unlike the results page, this one has the dim backdrop, so touches beside its two buttons do
    // not reach the scene.
    RectTransform& page = BackedPage(world, "GameOverPage", canvas);
    PageTitle(world, page, "Race lost");
    W::Label(world, "GameOverText", page, Centre, {0.0f, 200.0f}, {860.0f, 200.0f}, "The others were faster this time.",
             56.0f);
    W::LabelledButton retry =
        W::Button(world, "RetryButton", page, Centre, {0.0f, -80.0f}, {560.0f, 160.0f}, "Try again", C::DarkGreen);
    W::LabelledButton home =
        W::Button(world, "GameOverHomeButton", page, Centre, {0.0f, -280.0f}, {560.0f, 140.0f}, "Menu", C::DeepBlue);
    return {page, retry.button, home.button};
}

// A small red badge at the top right corner of a button.
GameObject& Badge(World& world, const std::string& name, ui::Button& button) {
    // The badge hangs on the button itself, so it moves and hides with it. Its centre is 14 units
    // inside the corner and its radius is 24, so it sticks out by 10 units on both sides. The
    // object is returned so that the badge can be switched without touching the button.
    RectTransform& parent = *button.GetComponent<RectTransform>();
    ui::Image& badge = W::Panel(world, name, parent, {1.0f, 1.0f}, {-14.0f, -14.0f}, {48.0f, 48.0f}, C::Red, "circle");
    W::Label(world, "Mark", *badge.GetComponent<RectTransform>(), Centre, {0.0f, 0.0f}, {48.0f, 48.0f}, "!", 36.0f);
    return badge.GetGameObject();
}

// The start menu over the grid: the level, the player's name, the race count, the play button and
// the buttons of the other pages.
LevelHud::StartMenu BuildStartMenu(World& world, RectTransform& canvas, const std::string& levelTitle,
                                   const std::string& trackName) {
    RectTransform& page = W::Filling(world, "StartMenu", canvas);
    ui::Image& header = W::Panel(world, "Header", page, Top, {0.0f, -380.0f}, {900.0f, 420.0f}, C::Panel);
    RectTransform& headerRect = *header.GetComponent<RectTransform>();
    ui::Text& title =
        W::Label(world, "LevelTitle", headerRect, Top, {0.0f, -80.0f}, {840.0f, 120.0f}, levelTitle, 96.0f);
    W::Label(world, "TrackName", headerRect, Top, {0.0f, -170.0f}, {840.0f, 70.0f}, trackName, 50.0f)
        .SetColor(C::Muted);

    W::Label(world, "PilotLabel", headerRect, Top, {-300.0f, -280.0f}, {200.0f, 90.0f}, "Pilot", 48.0f,
             ui::TextAnchor::MiddleLeft)
        .SetColor(C::Muted);
    // The field is built in layers: an image for the box, the InputField on the same object, and a
    // child label for the typed text. The label is 60 units narrower than the box, which keeps the
    // text 30 units clear of either end.
    RectTransform& fieldRect = W::Element(world, "NameInput", headerRect, Top, {90.0f, -280.0f}, {560.0f, 100.0f});
    fieldRect.GetGameObject().AddComponent<ui::Image>("button").SetColor(Color::FromBytes(240, 240, 250));
    ui::InputField& field = fieldRect.GetGameObject().AddComponent<ui::InputField>();
    ui::Text& fieldText = W::Label(world, "Text", fieldRect, Centre, {0.0f, 0.0f}, {500.0f, 90.0f}, "", 50.0f,
                                   ui::TextAnchor::MiddleLeft);
    fieldText.SetColor(C::Ink);
    // Connects the field to the label that displays its content. The label is created empty, and
    // the pilot's name is expected to go through the field.
    field.SetTextComponent(&fieldText);
    field.SetCharacterLimit(18);

    W::Label(world, "RacesLabel", headerRect, Top, {-300.0f, -370.0f}, {200.0f, 70.0f}, "Races", 44.0f,
             ui::TextAnchor::MiddleLeft)
        .SetColor(C::Muted);
    ui::Text& races = W::Label(world, "RacesPlayedText", headerRect, Top, {90.0f, -370.0f}, {560.0f, 70.0f}, "0", 48.0f,
                               ui::TextAnchor::MiddleLeft);

    W::LabelledButton play =
        W::Button(world, "PlayButton", page, Bottom, {0.0f, 560.0f}, {620.0f, 190.0f}, "Play", C::DarkGreen, 96.0f);
    play.button.selectFirst = true;  // the keys and the controller start on Play
    const char* names[4] = {"ShopButton", "MapButton", "ConfigButton", "AboutButton"};
    const char* labels[4] = {"Shop", "Map", "Settings", "About"};
    ui::Button* buttons[4] = {};
    // Spreads the four buttons evenly about the middle, at -360, -120, 120 and 360; at a width of
    // 220 that leaves 20 units between them. The array order matters after the loop, where entries
    // are picked by index for the badges and for the returned menu.
    for (int i = 0; i < 4; ++i) {
        const float x = (static_cast<float>(i) - 1.5f) * 240.0f;
        buttons[i] =
            &W::Button(world, names[i], page, Bottom, {x, 330.0f}, {220.0f, 140.0f}, labels[i], C::DeepBlue, 38.0f)
                 .button;
    }
    GameObject& shopBadge = Badge(world, "ShopNotification", *buttons[0]);
    GameObject& mapBadge = Badge(world, "MapNotification", *buttons[1]);
    return {page,        title,       field,       races,     play.button, *buttons[0],
            *buttons[1], *buttons[2], *buttons[3], shopBadge, mapBadge};
}

// The reward list in the middle of the start menu: a masked horizontal scroll view one entry wide
// between a previous and a next button, and the entry template (built inactive, as templates are).
LevelHud::RewardList BuildRewardList(World& world, RectTransform& menu) {
    const Vec2 size{800.0f, 560.0f};
    // The view is a child of the start menu's page, so it is shown and hidden with it. The panel
    // colour goes on the view itself and stays put while the entries move over it.
    RectTransform& view = W::Element(world, "RewardList", menu, Centre, {0.0f, 60.0f}, size);
    view.GetGameObject().AddComponent<ui::Image>("card").SetColor(C::Panel);
    // Clips the entries to the view. Without the mask the neighbours of the current entry would be
    // drawn across the menu to the left and right.
    view.GetGameObject().AddComponent<ui::RectMask>();
    ui::ScrollRect& scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.vertical = false;
    // With inertia off the list does not glide on after a drag, so it stays where the finger or
    // the two buttons have put it.
    scroll.inertia = false;
    RectTransform& content = RectTransform::Create(world, "Content", &view);
    scroll.SetContent(&content);
    // The two buttons are children of the menu, not of the view. They stand outside its edges,
    // from 420 to 520 units off the middle against the view's 400, and as children of the view
    // they would be cut away by the mask.
    W::LabelledButton prev =
        W::Button(world, "RewardPrevButton", menu, Centre, {-470.0f, 60.0f}, {100.0f, 180.0f}, "<", C::DeepBlue, 80.0f);
    W::LabelledButton next =
        W::Button(world, "RewardNextButton", menu, Centre, {470.0f, 60.0f}, {100.0f, 180.0f}, ">", C::DeepBlue, 80.0f);

    // Everything below is attached to the template, so the picture, tick, texts and button
    // returned at the end are the template's own parts. A copy made from it has its own ones, and
    // writing to these changes the template and not the entries on screen.
    GameObject& entry = world.CreateTemplate("RewardEntry");
    RectTransform& card = entry.AddComponent<RectTransform>();
    // Twenty units smaller than the view on each side: 760 by 520 in a view of 800 by 560, so the
    // view's panel frames the card.
    card.SetSize(size - Vec2(40.0f, 40.0f));
    entry.AddComponent<ui::Image>("card").SetColor(C::Card);
    ui::Button& button = entry.AddComponent<ui::Button>();
    W::Label(world, "Heading", card, Top, {0.0f, -60.0f}, {700.0f, 70.0f}, "Goal", 48.0f).SetColor(C::Muted);
    ui::Image& picture = W::Panel(world, "Picture", card, Top, {0.0f, -180.0f}, {150.0f, 150.0f}, C::Diamond, "circle");
    ui::Image& tick = W::Panel(world, "Tick", card, Top, {110.0f, -130.0f}, {90.0f, 90.0f}, C::Green, "check");
    ui::Text& explication = W::Label(world, "Explication", card, Top, {0.0f, -300.0f}, {700.0f, 110.0f}, "", 44.0f);
    W::Panel(world, "ProgressBack", card, Bottom, {0.0f, 90.0f}, {600.0f, 40.0f}, C::BarBack, "bar");
    // Same place and size as the background made just before it, and therefore on top of it. The
    // background is a plain sibling that needs no handle.
    ui::Image& progress = W::Panel(world, "Progress", card, Bottom, {0.0f, 90.0f}, {600.0f, 40.0f}, C::Green, "bar");
    progress.MakeFilled(ui::FillMethod::Horizontal);
    ui::Text& numbers = W::Label(world, "Numbers", card, Bottom, {0.0f, 135.0f}, {600.0f, 56.0f}, "", 40.0f);
    return {view, content, prev.button, next.button, entry, picture, tick, explication, progress, numbers, button};
}

// A secondary page: title, a content card with a line of text, and the way back.
LevelHud::SimplePage BuildSimplePage(World& world, RectTransform& canvas, const std::string& name,
                                     const std::string& title, const std::string& text, float textSize = 52.0f) {
    // The name is the prefix of the page's objects: "Map" gives MapPage, MapContent and
    // MapHomeButton. Two pages with the same name would end up with objects that cannot be told
    // apart by name.
    RectTransform& page = BackedPage(world, name + "Page", canvas);
    PageTitle(world, page, title);
    ui::Image& card = W::Panel(world, name + "Content", page, Centre, {0.0f, 60.0f}, {900.0f, 1180.0f}, C::Card);
    RectTransform& content = *card.GetComponent<RectTransform>();
    // The text block ends 550 units below the card's top. Callers that add widgets to the returned
    // content, as the about page does, start below that line.
    W::Label(world, "Text", content, Top, {0.0f, -300.0f}, {800.0f, 500.0f}, text, textSize);
    W::LabelledButton home =
        W::Button(world, name + "HomeButton", page, Bottom, {0.0f, 220.0f}, {560.0f, 150.0f}, "Back", C::DeepBlue);
    return {page, content, home.button};
}

// The map: the level markers along a snaking route down the content card, first level at the top,
// with a number on each, then the route and the caption (the two children after the markers), and
// the play button at the card's foot.
LevelHud::MapLevels BuildMapLevels(World& world, const LevelHud::SimplePage& map, int levelCount) {
    // The markers, route and caption go into a layer of their own, so they can be hidden together
    // while the play button on the card stays. Rows are 180 apart up to twelve levels; beyond that
    // they share 720 units, so 16 levels make (16 + 2) / 3 = 6 rows, 144 apart. The test for more
    // than twelve also keeps the divisor from being zero, which a single row would give.
    RectTransform& levels = W::Filling(world, "Levels", map.content);
    std::vector<Ref<ui::Button>> markers;
    // Three to a row, each row running the other way, so the route snakes down the card.
    const float rowStep = levelCount > 12 ? 720.0f / static_cast<float>((levelCount + 2) / 3 - 1) : 180.0f;
    std::vector<Vec2> points;
    // Odd rows count their columns backwards, so the next level is a direct neighbour even at a
    // turn. Index 2 ends row 0 in column 2, index 3 starts row 1 in column 2 right below it, and
    // index 5 ends in column 0. Columns 0, 1 and 2 lie at -260, 0 and 260.
    for (int i = 0; i < levelCount; ++i) {
        const int row = i / 3;
        const int column = row % 2 == 0 ? i % 3 : 2 - i % 3;
        const Vec2 at{260.0f * static_cast<float>(column - 1), -130.0f - rowStep * static_cast<float>(row)};
        points.push_back(at);
        const std::string number = std::to_string(i + 1);
        W::LabelledButton marker =
            W::Button(world, "MapLevel" + number, levels, Top, at, {140.0f, 140.0f}, number, C::DeepBlue, 64.0f);
        marker.image.SetSprite("circle");
        marker.label.SetColor(C::Ink);
        markers.emplace_back(&marker.button);
    }
    // The holder has no size and sits at the top middle of the layer, where its centre and its
    // anchor fall on one point. The marker positions, measured from that same point, can thus be
    // used unchanged for the dots.
    RectTransform& route = W::Element(world, "Route", levels, Top, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Starts at the second point and puts one dot half way along each leg: levels 1 and 2 at
    // (-260, -130) and (0, -130) get a dot at (-130, -130). With no level or a single one the loop
    // does not run and the route stays empty.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 middle = (points[i - 1] + points[i]) * 0.5f;
        W::Panel(world, "Dot", route, Centre, middle, {24.0f, 24.0f}, C::Muted, "circle");
    }
    W::Label(world, "Caption", levels, Bottom, {0.0f, 240.0f}, {800.0f, 60.0f}, "Touch a level, then race it", 44.0f)
        .SetColor(C::Muted);
    W::LabelledButton play =
        W::Button(world, "MapPlayButton", map.content, Bottom, {0.0f, 110.0f}, {560.0f, 150.0f}, "Race", C::DarkGreen);
    return {levels.GetGameObject(), std::move(markers), play.button};
}

// The shop: title and back button on a page without a dim layer (the selected ship's model shows
// through the open upper half), the purchase card, the tabs and the pages of ship buttons.
LevelHud::SimplePage BuildShopPage(World& world, RectTransform& canvas, int pageCount,
                                   std::optional<LevelHud::ShopContent>& out) {
    RectTransform& page = W::Filling(world, "ShopPage", canvas);
    PageTitle(world, page, "Shop");
    ui::Image& card = W::Panel(world, "ShopContent", page, Top, {0.0f, -1060.0f}, {940.0f, 640.0f}, C::Card);
    RectTransform& content = *card.GetComponent<RectTransform>();

    ui::Text& explication =
        W::Label(world, "ShopExplication", content, Top, {0.0f, -55.0f}, {880.0f, 80.0f}, "", 40.0f);
    ui::Text& price = W::Label(world, "ShopPrice", content, Top, {-200.0f, -120.0f}, {420.0f, 90.0f}, "", 64.0f);
    price.SetColor(C::Diamond);
    // Price with buy button, the play button and the unlock progress share one band of the card,
    // around 120 to 140 units below its top. They are alternatives for the ship selected, so
    // showing two of them together would overlap.
    W::LabelledButton buy =
        W::Button(world, "ShopBuyButton", content, Top, {230.0f, -120.0f}, {360.0f, 120.0f}, "Buy", C::DarkGreen);
    W::LabelledButton playWith = W::Button(world, "ShopPlayWithButton", content, Top, {0.0f, -120.0f}, {560.0f, 120.0f},
                                           "Race with it", C::DarkGreen);
    // A holder without an image of its own, so that the bar and its numbers can be switched
    // through one object. That object is what the shop content hands back, next to the fill and
    // the text.
    RectTransform& progressParent =
        W::Element(world, "ShopUnlockProgress", content, Top, {0.0f, -140.0f}, {700.0f, 90.0f});
    W::Panel(world, "Back", progressParent, Centre, {0.0f, -20.0f}, {600.0f, 36.0f}, C::BarBack, "bar");
    ui::Image& progress =
        W::Panel(world, "Fill", progressParent, Centre, {0.0f, -20.0f}, {600.0f, 36.0f}, C::Green, "bar");
    progress.MakeFilled(ui::FillMethod::Horizontal);
    ui::Text& progressText =
        W::Label(world, "ShopProgressText", progressParent, Centre, {0.0f, 30.0f}, {600.0f, 50.0f}, "", 40.0f);

    std::vector<Ref<ui::Button>> tabs;
    // The tabs share 860 units. Two pages give tabs 430 apart at -215 and 215, each drawn 410 wide
    // to leave a gap of 20. With no pages the count is taken as one, which avoids dividing by
    // zero, and the loop then makes no tab.
    const float tabWidth = 860.0f / static_cast<float>(std::max(pageCount, 1));
    for (int p = 0; p < pageCount; ++p) {
        const float x = -430.0f + tabWidth * (static_cast<float>(p) + 0.5f);
        W::LabelledButton tab =
            W::Button(world, "ShopTab" + std::to_string(p + 1), content, Top, {x, -250.0f}, {tabWidth - 20.0f, 80.0f},
                      "Ships " + std::to_string(p + 1), C::DeepBlue, 44.0f);
        tabs.emplace_back(&tab.button);
    }
    RectTransform& view = W::Element(world, "ShopPages", content, Top, {0.0f, -460.0f}, {900.0f, 340.0f});
    ui::ScrollRect& scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
    // Both directions are off, so dragging does not move the pages.
    scroll.horizontal = scroll.vertical = false;
    std::vector<Ref<RectTransform>> pages;
    // The pages lie on top of each other, each filling the view, and are left empty here. Page p
    // belongs to tab p, so both loops have to run over the same count.
    for (int p = 0; p < pageCount; ++p)
        pages.emplace_back(&W::Filling(world, "ShopShips" + std::to_string(p + 1), view));

    W::LabelledButton home =
        W::Button(world, "ShopHomeButton", page, Bottom, {0.0f, 160.0f}, {560.0f, 140.0f}, "Back", C::DeepBlue);
    // The function already returns the common page parts, so the shop's own widgets go out through
    // this parameter. Build reads it without a check, so a path that returned before this line
    // would leave it dereferencing an empty optional.
    out.emplace(LevelHud::ShopContent{playWith.button, buy.button, explication, price, progressParent.GetGameObject(),
                                      progress, progressText, std::move(tabs), view, std::move(pages)});
    return {page, content, home.button};
}

// The privacy dialog: overview, the manage page with its two switches and its confirm button, the
// page of a declined consent inside it, and the thank-you page.
LevelHud::PrivacyDialog BuildPrivacyDialog(World& world, RectTransform& parent) {
    // The three cards have one size and one centre, so the dialog seems to change its content in
    // place. Moving from one step to the next means hiding one card and showing another, while the
    // modal root stays on.
    RectTransform& root = W::Modal(world, "PrivacyDialog", parent);
    const Vec2 cardSize{940.0f, 1240.0f};

    ui::Image& overview = W::Panel(world, "DatenschutzAll", root, Centre, {0.0f, 0.0f}, cardSize, C::Card);
    RectTransform& overviewRect = *overview.GetComponent<RectTransform>();
    W::Label(world, "Title", overviewRect, Top, {0.0f, -110.0f}, {860.0f, 120.0f}, "Privacy", 84.0f);
    W::Label(world, "Text", overviewRect, Top, {0.0f, -400.0f}, {820.0f, 420.0f},
             "Two things are shared only if you allow them: anonymous statistics of your races "
             "(started, finished), and the data that suits ads to you.",
             50.0f);
    W::LabelledButton acceptAll = W::Button(world, "PrivacyAcceptAllButton", overviewRect, Top, {0.0f, -760.0f},
                                            {620.0f, 150.0f}, "Accept all", C::DarkGreen);
    W::LabelledButton manageButton = W::Button(world, "PrivacyManageButton", overviewRect, Top, {0.0f, -940.0f},
                                               {620.0f, 150.0f}, "Choose", C::DeepBlue);
    W::LabelledButton close = W::Button(world, "PrivacyCloseButton", overviewRect, Top, {0.0f, -1110.0f},
                                        {620.0f, 130.0f}, "Close", C::BarBack, 54.0f);

    ui::Image& manage = W::Panel(world, "DatenschutzManage", root, Centre, {0.0f, 0.0f}, cardSize, C::Card);
    RectTransform& manageRect = *manage.GetComponent<RectTransform>();
    W::Label(world, "Title", manageRect, Top, {0.0f, -110.0f}, {860.0f, 120.0f}, "Your choice", 84.0f);
    // Groups both switches and their explanations so they can be hidden at once. The card for a
    // declined consent has the same position and size, 860 by 560 at -470, and takes their place.
    RectTransform& toggleSite = W::Element(world, "ToggleSite", manageRect, Top, {0.0f, -470.0f}, {860.0f, 560.0f});
    W::LabelledToggle analytics =
        W::Toggle(world, "AnalyticsToggle", toggleSite, Top, {0.0f, -90.0f}, 820.0f, "Race statistics");
    W::Label(world, "AnalyticsText", toggleSite, Top, {0.0f, -210.0f}, {800.0f, 90.0f},
             "Which races are started and finished", 40.0f)
        .SetColor(C::Muted);
    W::LabelledToggle ads = W::Toggle(world, "AdsToggle", toggleSite, Top, {0.0f, -340.0f}, 820.0f, "Suited ads");
    W::Label(world, "AdsText", toggleSite, Top, {0.0f, -460.0f}, {800.0f, 90.0f}, "Ads chosen by what you like", 40.0f)
        .SetColor(C::Muted);
    ui::Image& declined = W::Panel(world, "SadGdpr", manageRect, Top, {0.0f, -470.0f}, {860.0f, 560.0f}, C::Card);
    RectTransform& declinedRect = *declined.GetComponent<RectTransform>();
    W::Label(world, "Text", declinedRect, Top, {0.0f, -200.0f}, {800.0f, 340.0f},
             "Understood: no race statistics are sent. You can allow them here at any time.", 50.0f);
    // This button belongs to the declined card, so it comes and goes with it. The confirm button
    // below hangs on the manage card and lies outside the area that is swapped.
    W::LabelledButton save = W::Button(world, "PrivacySaveButton", declinedRect, Top, {0.0f, -470.0f}, {620.0f, 140.0f},
                                       "Save my choice", C::DeepBlue, 54.0f);
    declined.GetGameObject().SetActive(false);
    W::LabelledButton confirm = W::Button(world, "PrivacyConfirmButton", manageRect, Top, {0.0f, -1080.0f},
                                          {620.0f, 150.0f}, "Confirm", C::DarkGreen);

    ui::Image& thanks = W::Panel(world, "DatenschutzMakesBetter", root, Centre, {0.0f, 0.0f}, cardSize, C::Card);
    RectTransform& thanksRect = *thanks.GetComponent<RectTransform>();
    W::Label(world, "Title", thanksRect, Top, {0.0f, -110.0f}, {860.0f, 120.0f}, "Thank you!", 84.0f);
    W::Label(world, "Text", thanksRect, Top, {0.0f, -420.0f}, {820.0f, 380.0f},
             "Your race statistics help to make the tracks and the rivals better.", 52.0f);
    W::LabelledButton done = W::Button(world, "PrivacyDoneButton", thanksRect, Top, {0.0f, -1080.0f}, {620.0f, 150.0f},
                                       "Done", C::DarkGreen);

    // Sets the state in which the dialog opens. The cards are switched off one by one as well as
    // the root, since turning the root on again brings back whichever children are active
    // themselves: here just the first card.
    manage.GetGameObject().SetActive(false);
    thanks.GetGameObject().SetActive(false);
    root.GetGameObject().SetActive(false);
    return {root,
            overview.GetGameObject(),
            acceptAll.button,
            manageButton.button,
            close.button,
            manage.GetGameObject(),
            toggleSite.GetGameObject(),
            analytics.toggle,
            ads.toggle,
            confirm.button,
            declined.GetGameObject(),
            save.button,
            thanks.GetGameObject(),
            done.button};
}

// The configuration page: sound, vibration and privacy, with the privacy dialog over it.
LevelHud::ConfigurationPage BuildConfigurationPage(World& world, RectTransform& canvas) {
    RectTransform& page = BackedPage(world, "ConfigurationPage", canvas);
    PageTitle(world, page, "Settings");
    ui::Image& card = W::Panel(world, "ConfigurationContent", page, Centre, {0.0f, 160.0f}, {900.0f, 700.0f}, C::Card);
    RectTransform& content = *card.GetComponent<RectTransform>();
    W::LabelledToggle sound = W::Toggle(world, "SoundToggle", content, Top, {0.0f, -130.0f}, 800.0f, "Sound");
    W::LabelledToggle vibration =
        W::Toggle(world, "VibrationToggle", content, Top, {0.0f, -300.0f}, 800.0f, "Vibration");
    W::LabelledButton privacy =
        W::Button(world, "PrivacyButton", content, Top, {0.0f, -480.0f}, {800.0f, 140.0f}, "Privacy", C::DeepBlue);
    W::LabelledButton policy = W::Button(world, "PrivacyPolicyButton", content, Top, {-205.0f, -620.0f},
                                         {390.0f, 100.0f}, "Privacy policy", C::BarBack, 40.0f);
    W::LabelledButton terms = W::Button(world, "AnalyticsTermsButton", content, Top, {205.0f, -620.0f},
                                        {390.0f, 100.0f}, "Analytics terms", C::BarBack, 40.0f);
    W::LabelledButton home =
        W::Button(world, "ConfigHomeButton", page, Bottom, {0.0f, 220.0f}, {560.0f, 150.0f}, "Back", C::DeepBlue);
    // Made last and as a child of the page, so the dialog covers the settings card and the back
    // button and disappears when the settings page is hidden.
    LevelHud::PrivacyDialog dialog = BuildPrivacyDialog(world, page);
    return {page, sound.toggle, vibration.toggle, privacy.button, policy.button, terms.button, home.button, dialog};
}

// The about page's links under its text: the store, the privacy pages, the maker's social pages
// and the time-scale switch.
LevelHud::AboutLinks BuildAboutLinks(World& world, RectTransform& content) {
    // The return type is spelled out because a lambda would otherwise deduce a plain ui::Button
    // and try to copy the component. The reference stays valid after the temporary LabelledButton
    // is gone, as it refers to the component in the world.
    const auto button = [&](const std::string& name, float x, float y, float width, const std::string& label,
                            Color colour, float size) -> ui::Button& {
        return W::Button(world, name, content, Top, {x, y}, {width, 100.0f}, label, colour, size).button;
    };
    // The link rows begin under the page's text block, which ends at -550. The last row, centred
    // at -1060 and 100 units tall, ends at -1110 and so still fits the card's 1180 units.
    ui::Button& rate = button("RateUsButton", -205.0f, -660.0f, 390.0f, "Rate us", C::DarkGreen, 44.0f);
    ui::Button& more = button("MoreGamesButton", 205.0f, -660.0f, 390.0f, "More games", C::DeepBlue, 44.0f);
    ui::Button& privacy = button("PrivacyLinkButton", -280.0f, -790.0f, 260.0f, "Privacy", C::BarBack, 36.0f);
    ui::Button& platform = button("PlatformPrivacyButton", 0.0f, -790.0f, 260.0f, "Platform", C::BarBack, 36.0f);
    ui::Button& terms = button("AnalyticsPrivacyButton", 280.0f, -790.0f, 260.0f, "Analytics", C::BarBack, 36.0f);
    std::vector<LevelHud::AboutLinks::Social> social;
    // Each line holds the object's name, the label on the button and the service name stored
    // beside the button in the result. The label can be reworded freely; the other two identify
    // the button and its service.
    const char* services[5][3] = {{"InstagramButton", "Photos", "instagram"},
                                  {"FacebookButton", "Social", "facebook"},
                                  {"TwitterButton", "News", "twitter"},
                                  {"YoutubeButton", "Videos", "youtube"},
                                  {"HomePageButton", "Home", "home page"}};
    // Five buttons centred on the card, at -336, -168, 0, 168 and 336. At 158 wide they leave 10
    // units between them, so a sixth would need narrower buttons as well as another offset than 2.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 168.0f;
        social.push_back(
            {&button(services[i][0], x, -910.0f, 158.0f, services[i][1], C::DeepBlue, 32.0f), services[i][2]});
    }
    W::Label(world, "SpeedLabel", content, Top, {-270.0f, -1060.0f}, {300.0f, 100.0f}, "Speed", 48.0f);
    ui::Text& speed = W::Label(world, "SpeedText", content, Top, {-30.0f, -1060.0f}, {140.0f, 100.0f}, "1", 54.0f);
    ui::Button& up = button("SpeedUpButton", 140.0f, -1060.0f, 160.0f, "+1", C::DeepBlue, 50.0f);
    ui::Button& one = button("SpeedOneButton", 320.0f, -1060.0f, 160.0f, "x1", C::BarBack, 50.0f);
    return {rate, more, privacy, platform, terms, std::move(social), speed, up, one};
}

// The first-start question, over everything: the request with accept and choose, and once
// accepted the thanks with the way to change the choice.
LevelHud::ConsentPopUp BuildConsentPopUp(World& world, RectTransform& canvas) {
    // The root's active state is left as the modal helper made it, unlike the privacy and exit
    // dialogs, which are hidden at the end of their builders.
    RectTransform& root = W::Modal(world, "GdprPopUp", canvas);
    ui::Image& request = W::Panel(world, "GdprRequest", root, Centre, {0.0f, 0.0f}, {940.0f, 1100.0f}, C::Card);
    RectTransform& requestRect = *request.GetComponent<RectTransform>();
    W::Label(world, "Title", requestRect, Top, {0.0f, -110.0f}, {860.0f, 120.0f}, "Your privacy", 84.0f);
    W::Label(world, "Text", requestRect, Top, {0.0f, -420.0f}, {820.0f, 460.0f},
             "Welcome to Starlane! May we keep anonymous statistics of your races and suit ads to you? "
             "You can change this at any time in the settings.",
             50.0f);
    W::LabelledButton accept = W::Button(world, "ConsentAcceptButton", requestRect, Top, {0.0f, -800.0f},
                                         {620.0f, 150.0f}, "Accept all", C::DarkGreen);
    W::LabelledButton choose = W::Button(world, "ConsentChooseButton", requestRect, Top, {0.0f, -970.0f},
                                         {620.0f, 130.0f}, "Choose", C::DeepBlue, 54.0f);
    // Shares the centre of the request card but is less tall, 700 units against 1100. The request
    // therefore has to be hidden when this one is shown, or it would stick out above and below.
    ui::Image& answered = W::Panel(world, "GdprAnswered", root, Centre, {0.0f, 0.0f}, {940.0f, 700.0f}, C::Card);
    RectTransform& answeredRect = *answered.GetComponent<RectTransform>();
    W::Label(world, "Title", answeredRect, Top, {0.0f, -110.0f}, {860.0f, 120.0f}, "Thank you!", 84.0f);
    W::Label(world, "Text", answeredRect, Top, {0.0f, -300.0f}, {820.0f, 220.0f},
             "Settings > Privacy changes your choice at any time.", 50.0f);
    W::LabelledButton ok =
        W::Button(world, "ConsentOkButton", answeredRect, Top, {0.0f, -560.0f}, {500.0f, 150.0f}, "OK", C::DarkGreen);
    answered.GetGameObject().SetActive(false);
    return {root, request.GetGameObject(), accept.button, choose.button, answered.GetGameObject(), ok.button};
}

// The question before quitting.
LevelHud::ExitPopUp BuildExitPopUp(World& world, RectTransform& canvas) {
    RectTransform& root = W::Modal(world, "ExitPopUp", canvas);
    ui::Image& card = W::Panel(world, "ExitCard", root, Centre, {0.0f, 0.0f}, {860.0f, 600.0f}, C::Card);
    RectTransform& cardRect = *card.GetComponent<RectTransform>();
    W::Label(world, "Title", cardRect, Top, {0.0f, -140.0f}, {800.0f, 140.0f}, "Quit Starlane?", 80.0f);
    W::LabelledButton quit =
        W::Button(world, "ExitQuitButton", cardRect, Top, {-200.0f, -420.0f}, {340.0f, 150.0f}, "Quit", C::Red);
    W::LabelledButton stay =
        W::Button(world, "ExitStayButton", cardRect, Top, {200.0f, -420.0f}, {340.0f, 150.0f}, "Stay", C::DarkGreen);
    stay.button.selectFirst = true;  // a confirm key pressed by mistake keeps the game
    // Hidden until quitting is asked for. The root covers both the card and its buttons, so one
    // switch opens or closes the question.
    root.GetGameObject().SetActive(false);
    return {root, quit.button, stay.button};
}

}  // namespace

// Places a ship button on a shop page by its slot, three to a row from the top left. Slot 4 gives
// column 1 and row 1, so it sits at (0, -250). Slots count from 0, and six fit the 340 unit page:
// slot 6 would be at -420, below its lower edge.
ui::Button& LevelHud::ShopShipButton(World& world, ui::RectTransform& page, int slot, const std::string& name,
                                     const std::string& label) {
    const Vec2 at{-290.0f + 290.0f * static_cast<float>(slot % 3), -80.0f - 170.0f * static_cast<float>(slot / 3)};
    RectTransform& rect = W::Element(world, name, page, Top, at, {270.0f, 150.0f});
    rect.GetGameObject().AddComponent<ui::Image>("button").SetColor(C::BarBack);
    ui::Button& button = rect.GetGameObject().AddComponent<ui::Button>();
    // The highlight is 20 units smaller than the button each way, so the button's own colour
    // frames it. It is made before the label to stay behind the text. It starts out visible and is
    // not returned, so switching it means finding it as the button's child.
    W::Panel(world, "Highlight", rect, Centre, {0.0f, 0.0f}, {250.0f, 130.0f}, C::DeepBlue, "button");
    W::Label(world, "Label", rect, Centre, {0.0f, 0.0f}, {250.0f, 130.0f}, label, 44.0f);
    return button;
}

// Puts the frame time display on the right edge, in the band the HUD leaves free. On a canvas 1920
// units high the top band ends at 310 / 1920, about 16 percent, and the gadget button starts at
// 1420 / 1920, about 74 percent. A canvas with more units in height only widens that band: at 2400
// the figures are about 13 and 79 percent. Moving either widget means checking 0.18 again.
void LevelHud::PlaceFrameTimeOverlay(World& world) {
    // The canvas keeps the whole reference area on screen, so a canvas unit is at most
    // 1/1920 of the window's height: the top band (place, bar, counters: 310 units) ends above
    // 17 % of the height and the gadget button (its top 500 units up) starts below 74 %.
    world.GetSystem<RenderSystem>().Overlay().SetPlacement({1.0f, 0.18f}, {1.0f, 0.0f}, {-8.0f, 0.0f});
}

// Creates the full HUD and returns the handles to it; the widgets themselves live in the world, so
// the result is of use only as long as they do. Builders run in stacking order, which is why the
// consent and exit pop-ups come last. Some need an earlier result: the countdown sits on the race
// page, the reward list on the menu, and the map levels and about links in the content of their
// pages. The world needs a RenderSystem and its list of scenes before this is called.
LevelHud LevelHud::Build(World& world, const std::string& levelTitle, const std::string& trackName, int shopPages) {
    PlaceFrameTimeOverlay(world);
    RectTransform& canvas = W::Canvas(world, {ReferenceWidth, ReferenceHeight});
    RacePage race = BuildRacePage(world, canvas);
    CountdownUI& countdown = BuildCountdown(world, race.page);
    ui::Joystick& joystick = BuildJoystick(world, canvas);
    ResultsPage results = BuildResultsPage(world, canvas);
    GameOverPage gameOver = BuildGameOverPage(world, canvas);
    StartMenu menu = BuildStartMenu(world, canvas, levelTitle, trackName);
    RewardList rewards = BuildRewardList(world, menu.page);
    std::optional<ShopContent> shopContent;
    SimplePage shop = BuildShopPage(world, canvas, shopPages, shopContent);
    SimplePage map = BuildSimplePage(world, canvas, "Map", "Map", "");
    // The number of markers comes from the scenes known to the world at this moment. Scenes added
    // later would not get a marker until the HUD is built again.
    MapLevels mapLevels = BuildMapLevels(world, map, SceneIndex::RegularLevels(world.Scenes().SceneCount()));
    ConfigurationPage configuration = BuildConfigurationPage(world, canvas);
    SimplePage about = BuildSimplePage(
        world, canvas, "About", "About",
        "Starlane: a space race for phones. Steer through the gates with the joystick, pick up diamonds and beat "
        "five rivals flown by a trained neural network. Made with SDL2, OpenGL ES, Bullet, GLM, nlohmann-json "
        "and CLI11.",
        42.0f);  // smaller, to leave room for the links under it
    AboutLinks aboutLinks = BuildAboutLinks(world, about.content);
    ConsentPopUp consent = BuildConsentPopUp(world, canvas);
    ExitPopUp exit = BuildExitPopUp(world, canvas);
    // The values follow the field order of LevelHud, where shop, map and about share the type
    // SimplePage and could be swapped without a compile error. Parts that own lists of handles are
    // moved, as they are not used again here.
    return {canvas,
            race,
            countdown,
            joystick,
            std::move(results),
            gameOver,
            menu,
            rewards,
            shop,
            std::move(*shopContent),
            map,
            std::move(mapLevels),
            configuration,
            about,
            std::move(aboutLinks),
            consent,
            exit};
}

}  // namespace starlane
