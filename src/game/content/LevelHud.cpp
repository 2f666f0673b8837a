#include "game/content/LevelHud.h"

#include <cstddef>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/race/CountdownUI.h"
#include "game/race/RaceManager.h"

namespace starlane {

namespace {

using ui::Color;
using ui::RectTransform;

// The reference screen; the HUD scales with its width.
const Vec2 ReferenceScreen{1080.0f, 1920.0f};
constexpr int ResultRows = 6;
constexpr float ProgressBarWidth = 660.0f;
const Color PanelColour = Color::FromBytes(16, 20, 40, 210);
const Color BarBackColour = Color::FromBytes(30, 36, 70, 220);
const Color BarFillColour = Color::FromBytes(90, 170, 255);
const Color LeaderColour = Color::FromBytes(255, 205, 60);
const Color PlayerColour = Color::FromBytes(110, 255, 127);

// A rectangle anchored at one point of its parent.
RectTransform& Element(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position,
                       Vec2 size) {
    RectTransform& rect = RectTransform::Create(world, name, &parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// A text that lets touches through.
ui::Text& Label(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                const std::string& text, float fontSize, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Text& label = rect.GetGameObject().AddComponent<ui::Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

// A coloured sprite that lets touches through.
ui::Image& Panel(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                 Color colour, const std::string& sprite = "card") {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Image& image = rect.GetGameObject().AddComponent<ui::Image>(sprite);
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

// The canvas that every page of the HUD hangs from, scaled from the reference screen's width.
RectTransform& BuildCanvas(World& world) {
    RectTransform& canvas = RectTransform::Create(world, "Canvas");
    canvas.GetGameObject().AddComponent<ui::Canvas>();
    ui::CanvasScaler& scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
    scaler.SetReferenceResolution(ReferenceScreen);
    scaler.SetMatchWidthOrHeight(0.0f);
    return canvas;
}

// The race page: place text, and the progress bar with the leader's and the player's markers
// (hidden until the race moves them).
LevelHud::RacePage BuildRacePage(World& world, RectTransform& canvas) {
    RectTransform& page = RectTransform::Create(world, "RacePage", &canvas);
    page.FillParent();
    ui::Text& positionText =
        Label(world, "PositionText", page, {0.0f, 1.0f}, {170.0f, -150.0f}, {300.0f, 150.0f}, "", 110.0f);
    ui::Image& barBack = Panel(world, "ProgressBack", page, {0.5f, 1.0f}, {130.0f, -150.0f}, {ProgressBarWidth, 34.0f},
                               BarBackColour, "bar");
    ui::Image& bar = Panel(world, "ProgressBar", *barBack.GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.0f, 0.0f},
                           {ProgressBarWidth, 34.0f}, BarFillColour, "bar");
    bar.MakeFilled(ui::FillMethod::Horizontal);
    RectTransform& barRect = *bar.GetComponent<RectTransform>();
    ui::Image& leaderMarker =
        Panel(world, "FirstPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f}, LeaderColour, "circle");
    ui::Image& playerMarker = Panel(world, "PlayerPositionImage", barRect, {0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f},
                                    PlayerColour, "circle");
    ui::Text& playerMarkerName =
        Label(world, "PlayerPositionName", barRect, {0.0f, 0.5f}, {0.0f, -50.0f}, {300.0f, 50.0f}, "", 34.0f);
    // The name rides with the player's marker.
    playerMarkerName.GetTransform().SetParent(&playerMarker.GetTransform(), false);
    playerMarkerName.GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    leaderMarker.GetGameObject().SetActive(false);
    playerMarker.GetGameObject().SetActive(false);
    return {page, positionText, bar, leaderMarker, playerMarker, playerMarkerName};
}

// The countdown on the race page: the numbers 3, 2, 1, "GO!" and the opponents panel, all hidden
// until the countdown shows them.
CountdownUI& BuildCountdown(World& world, RectTransform& racePage) {
    RectTransform& rect = RectTransform::Create(world, "CountdownUI", &racePage);
    rect.FillParent();
    CountdownUI& countdown = rect.GetGameObject().AddComponent<CountdownUI>();
    const char* numbers[4] = {"GO!", "1", "2", "3"};
    for (std::size_t i = 0; i < 4; ++i) {
        ui::Text& number = Label(world, std::string("Count") + numbers[i], rect, {0.5f, 0.5f}, {0.0f, 120.0f},
                                 {700.0f, 400.0f}, numbers[i], 320.0f);
        number.SetColor(i == 0 ? PlayerColour : Color::White());
        number.GetGameObject().SetActive(false);
        countdown.countDownNumbers[i] = &number.GetGameObject();
    }
    ui::Image& panel = Panel(world, "OpponentImage", rect, {0.5f, 0.5f}, {0.0f, 150.0f}, {720.0f, 760.0f}, PanelColour);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    countdown.opponentImage = &panel.GetGameObject();
    countdown.opponentsTitle =
        &Label(world, "OpponentsTitle", panelRect, {0.5f, 1.0f}, {0.0f, -80.0f}, {640.0f, 100.0f}, "Opponents", 64.0f);
    countdown.opponentsText = &Label(world, "OpponentsText", panelRect, {0.5f, 0.5f}, {0.0f, -50.0f}, {640.0f, 560.0f},
                                     "", 54.0f, ui::TextAnchor::UpperCenter);
    panel.GetGameObject().SetActive(false);
    return countdown;
}

// The on-screen joystick at the bottom of the canvas; the screen controller shows it on the race
// page only.
ui::Joystick& BuildJoystick(World& world, RectTransform& canvas) {
    RectTransform& stickRect = Element(world, "Joystick", canvas, {0.5f, 0.0f}, {0.0f, 320.0f}, {360.0f, 360.0f});
    ui::Image& stickBack = stickRect.GetGameObject().AddComponent<ui::Image>("joystick-background");
    stickBack.SetColor(Color::White().WithAlpha(0.35f));
    RectTransform& handle = Element(world, "Handle", stickRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    ui::Image& handleImage = handle.GetGameObject().AddComponent<ui::Image>("circle");
    handleImage.SetColor(Color::White().WithAlpha(0.8f));
    handleImage.SetRaycastTarget(false);
    ui::Joystick& joystick = stickRect.GetGameObject().AddComponent<ui::Joystick>();
    joystick.SetHandle(&handle);
    return joystick;
}

// The results page: a row per place whose name text the race controller fills (the player's
// row turns green), and the hint for the next race.
LevelHud::ResultsPage BuildResultsPage(World& world, RectTransform& canvas) {
    RectTransform& page = RectTransform::Create(world, "ResultsPage", &canvas);
    page.FillParent();
    ui::Image& panel = Panel(world, "ResultsPanel", page, {0.5f, 0.5f}, {0.0f, 100.0f}, {820.0f, 1020.0f}, PanelColour);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    Label(world, "ResultsTitle", panelRect, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 110.0f}, "Results", 80.0f);
    std::vector<Ref<ui::Text>> rows;
    for (int i = 0; i < ResultRows; ++i) {
        ui::Image& rowImage =
            Panel(world, "Row" + std::to_string(i + 1), panelRect, {0.5f, 1.0f},
                  {0.0f, -230.0f - 125.0f * static_cast<float>(i)}, {720.0f, 105.0f}, Color::White(), "button");
        RectTransform& rowRect = *rowImage.GetComponent<RectTransform>();
        ui::Text& place = Label(world, "Place", rowRect, {0.0f, 0.5f}, {80.0f, 0.0f}, {120.0f, 90.0f},
                                RaceManager::PlaceToString(i + 1), 48.0f);
        place.SetColor(Color::FromBytes(20, 24, 48));
        ui::Text& name = Label(world, "Name", rowRect, {0.5f, 0.5f}, {60.0f, 0.0f}, {480.0f, 90.0f}, "", 52.0f,
                               ui::TextAnchor::MiddleLeft);
        name.SetColor(Color::FromBytes(20, 24, 48));
        rows.emplace_back(&name);
    }
    Label(world, "ResultsHint", page, {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 90.0f}, "Tap or press a key to race again",
          44.0f);
    return {page, std::move(rows)};
}

// The start menu: the level's name and a plain start button (wired to the race controller).
LevelHud::StartMenu BuildStartMenu(World& world, RectTransform& canvas, const std::string& levelName) {
    RectTransform& page = RectTransform::Create(world, "StartMenu", &canvas);
    page.FillParent();
    Label(world, "LevelName", page, {0.5f, 1.0f}, {0.0f, -260.0f}, {900.0f, 140.0f}, levelName, 90.0f);
    RectTransform& startRect = Element(world, "StartButton", page, {0.5f, 0.0f}, {0.0f, 420.0f}, {560.0f, 170.0f});
    startRect.GetGameObject().AddComponent<ui::Image>("button").SetColor(BarFillColour);
    ui::Button& startButton = startRect.GetGameObject().AddComponent<ui::Button>();
    Label(world, "StartText", startRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 150.0f}, "Start race", 70.0f);
    return {page, startButton};
}

}  // namespace

LevelHud LevelHud::Build(World& world, const std::string& levelName) {
    RectTransform& canvas = BuildCanvas(world);
    RacePage race = BuildRacePage(world, canvas);
    CountdownUI& countdown = BuildCountdown(world, race.page);
    ui::Joystick& joystick = BuildJoystick(world, canvas);
    ResultsPage results = BuildResultsPage(world, canvas);
    StartMenu menu = BuildStartMenu(world, canvas, levelName);
    return {canvas, race, countdown, joystick, std::move(results), menu};
}

}  // namespace starlane
