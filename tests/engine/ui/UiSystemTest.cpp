/*
 * Runs a UI world without drawing it: the tests send in fingers, keys and stick pushes, let frames
 * pass and check what the controls made of them. The first part follows a press from the topmost
 * element under it, up through the parents to a handler, and on to button clicks and scroll drags.
 * Then the draw list is checked as plain data, back to front. The last part moves the key
 * selection over a page of controls. Listeners write into vectors and counters owned by the tests,
 * so the order of events can be compared as well as their content.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

// Writes "<label>.<event>" for every pointer event it gets.
class PointerLog : public Component, public PointerHandler {
public:
    // The journal is not owned and the handlers use it unchecked, so null will do only for a
    // component that no pointer event reaches.
    PointerLog(std::vector<std::string>* into, std::string name) : journal(into), label(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { journal->push_back(label + ".down"); }
    void OnPointerUp(const PointerEventData&) override { journal->push_back(label + ".up"); }
    void OnPointerClick(const PointerEventData&) override { journal->push_back(label + ".click"); }
    std::vector<std::string>* journal;
    std::string label;
};

struct OverlapCase {
    const char* name;
    // Builds the scene; every box gets a PointerLog with its name. Returns nothing; the press
    // goes to (150, 150), inside every box.
    std::function<void(UiWorld&, std::vector<std::string>&)> build;
    // Name of the one box that must get the press.
    std::string expected;
};

// The offset counts from the parent's corner: under a parent at the origin the box covers 100 to
// 200 on both axes, but inside another logged box it would start at 200 and miss the press. With
// raycastTarget false the box keeps its handler, while its image no longer takes hits.
void Logged(UiWorld& ui, std::vector<std::string>& journal, const std::string& name, RectTransform* parent,
            bool raycastTarget = true) {
    RectTransform& box = ui.MakeBox(name, parent, Vec2(100.0f), Vec2(100.0f));
    box.GetGameObject().GetComponent<Image>()->SetRaycastTarget(raycastTarget);
    box.GetGameObject().AddComponent<PointerLog>(&journal, name);
}

// gtest finds this overload through the argument's namespace and prints the case's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class OverlappingElements : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlappingElements, PressReachesOnlyTheTopmost) {
    UiWorld ui;
    std::vector<std::string> journal;
    GetParam().build(ui, journal);
    // Tap presses and releases at one point, so the winner gets down, up and click in that order.
    // Comparing the whole journal also proves that no other box heard anything.
    ui.Tap(Vec2(150.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{GetParam().expected + ".down", GetParam().expected + ".up",
                                                 GetParam().expected + ".click"}));
}

// The function at the end turns a case's name into part of the test's name, so the names must be
// unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, OverlappingElements,
                         ::testing::Values(OverlapCase{"LaterSiblingIsOnTop",
                                                       [](UiWorld& ui, std::vector<std::string>& j) {
                                                           Logged(ui, j, "first", nullptr);
                                                           Logged(ui, j, "second", nullptr);
                                                       },
                                                       "second"},
                                           OverlapCase{"SiblingIndexDecides",
                                                       [](UiWorld& ui, std::vector<std::string>& j) {
                                                           Logged(ui, j, "first", nullptr);
                                                           Logged(ui, j, "second", nullptr);
                                                           // Two siblings have the indices 0 and 1, so this
                                                           // puts "first" behind "second" in the order and
                                                           // therefore above it on screen.
                                                           ui.world.Find("first")->GetTransform().SetSiblingIndex(1);
                                                       },
                                                       "first"},
                                           OverlapCase{
                                               "ChildIsAboveItsParent",
                                               [](UiWorld& ui, std::vector<std::string>& j) {
                                                   Logged(ui, j, "parent", nullptr);
                                                   RectTransform* parent =
                                                       ui.world.Find("parent")->GetComponent<RectTransform>();
                                                   // Made without Logged, so that it can sit at the
                                                   // parent's corner: both then cover (150, 150) and
                                                   // nothing but their depth decides.
                                                   RectTransform& child =
                                                       ui.MakeBox("child", parent, Vec2(0.0f), Vec2(100.0f));
                                                   child.GetGameObject().AddComponent<PointerLog>(&j, "child");
                                                   Logged(ui, j, "unrelated-below", nullptr);
                                                   // It was made last and would otherwise win as the
                                                   // later sibling; at index 0 it lies under the parent
                                                   // and its child.
                                                   ui.world.Find("unrelated-below")->GetTransform().SetSiblingIndex(0);
                                               },
                                               "child"},
                                           OverlapCase{"HigherCanvasSortOrderWinsOverLaterSibling",
                                                       [](UiWorld& ui, std::vector<std::string>& j) {
                                                           // Made before the other box, so nothing but the sort
                                                           // order, 5 against 0, can put it on top.
                                                           RectTransform& front = ui.MakeCanvas("Front", 5);
                                                           Logged(ui, j, "front", &front);
                                                           Logged(
                                                               ui, j, "back",
                                                               nullptr);  // on the default canvas, order 0, made later
                                                       },
                                                       "front"},
                                           OverlapCase{"NonTargetLetsThePressThrough",
                                                       [](UiWorld& ui, std::vector<std::string>& j) {
                                                           Logged(ui, j, "below", nullptr);
                                                           // The glass is topmost and has a handler, yet the
                                                           // hit test looks past it because its image is no
                                                           // raycast target.
                                                           Logged(ui, j, "glass", nullptr, false);
                                                       },
                                                       "below"},
                                           OverlapCase{"InactiveElementIsSkipped",
                                                       [](UiWorld& ui, std::vector<std::string>& j) {
                                                           Logged(ui, j, "below", nullptr);
                                                           Logged(ui, j, "hidden", nullptr);
                                                           ui.world.Find("hidden")->SetActive(false);
                                                       },
                                                       "below"}),
                         [](const ::testing::TestParamInfo<OverlapCase>& p) { return std::string(p.param.name); });

TEST(PointerRouting, AHitElementWithoutHandlerBlocksThePress) {
    UiWorld ui;
    std::vector<std::string> journal;
    Logged(ui, journal, "below", nullptr);
    ui.MakeBox("cover", nullptr, Vec2(100.0f), Vec2(100.0f));  // an image with no handler
    // The cover is the topmost hit, and the search for a handler goes from there to its parents,
    // not to what lies underneath. So "below" stays quiet although it could handle the press.
    ui.Tap(Vec2(150.0f));
    EXPECT_TRUE(journal.empty());
}

class ButtonFixture : public ::testing::Test {
protected:
    ButtonFixture() {
        RectTransform& rect = ui.MakeBox("Button", nullptr, Vec2(100.0f), Vec2(200.0f, 100.0f));
        button = &rect.GetGameObject().AddComponent<Button>();
        // A label child: presses on it bubble to the button.
        RectTransform& label = RectTransform::Create(ui.world, "Label", &rect);
        // The label covers the whole button, so a press at (150, 150) lands on the text. The tests
        // of this fixture would see no click if presses stopped there.
        label.FillParent();
        label.GetGameObject().AddComponent<Text>("Go");
    }
    std::vector<std::string> clicks;  // declared first: outlives the world
    UiWorld ui;
    // Points into an object of the world above; it is valid as long as that object is.
    Button* button = nullptr;
};

TEST_F(ButtonFixture, RemovedListenerGetsNoClick) {
    // The returned handle is what tells this listener from the next one when it is removed.
    const auto first = button->OnClick().AddListener([this] { clicks.push_back("first"); });
    button->OnClick().AddListener([this] { clicks.push_back("second"); });
    button->OnClick().RemoveListener(first);
    ui.Tap(Vec2(150.0f, 150.0f));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));

    button->OnClick().RemoveAllListeners();
    ui.Tap(Vec2(150.0f, 150.0f));
    // Still the one click of the first tap: the second tap found no listener.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonFixture, PressedLookWhileHeldAndClickOnRelease) {
    button->OnClick().AddListener([this] { clicks.push_back("click"); });
    Image* image = button->GetGameObject().GetComponent<Image>();
    ui.Down(Vec2(150.0f, 150.0f));
    EXPECT_TRUE(button->IsPressed());
    // No target graphic was set, so the button shows its state on the image of its own object.
    EXPECT_EQ(image->GetStateTint(), button->pressedColor);
    EXPECT_TRUE(clicks.empty()) << "the click comes on release";
    ui.Up(Vec2(150.0f, 150.0f));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->GetStateTint(), button->normalColor);
    EXPECT_EQ(clicks, (std::vector<std::string>{"click"}));
}

struct NoClickCase {
    const char* name;
    // Puts the button into the case's state before the finger goes down.
    std::function<void(Button&)> before;
    Vec2 release;
};

void PrintTo(const NoClickCase& c, std::ostream* out) { *out << c.name; }

// ButtonFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class ButtonWithoutClick : public ButtonFixture, public ::testing::WithParamInterface<NoClickCase> {};

TEST_P(ButtonWithoutClick, ListenersStayQuiet) {
    button->OnClick().AddListener([this] { clicks.push_back("click"); });
    GetParam().before(*button);
    ui.Down(Vec2(150.0f, 150.0f));
    ui.Up(GetParam().release);
    EXPECT_TRUE(clicks.empty());
}

// The first case leaves the button alone and lifts the finger outside its 100 to 300 by 100 to 200
// rectangle. The other two lift it inside, so only the button's state can hold the click back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonWithoutClick,
    ::testing::Values(NoClickCase{"ReleasedOutside", [](Button&) {}, Vec2(500.0f, 500.0f)},
                      NoClickCase{"NotInteractable", [](Button& b) { b.SetInteractable(false); }, Vec2(150.0f)},
                      NoClickCase{"ComponentDisabled", [](Button& b) { b.SetEnabled(false); }, Vec2(150.0f)}),
    [](const ::testing::TestParamInfo<NoClickCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonFixture, ListenerOfARemovedOwnerIsDropped) {
    GameObject& owner = ui.world.CreateObject("Owner");
    // It has no rectangle on screen and serves only as the owner of a listener, so its null
    // journal is not used.
    PointerLog& ownerComponent = owner.AddComponent<PointerLog>(nullptr, "owner");
    int calls = 0;
    // This overload ties the listener to the component passed first: when that is destroyed, the
    // lambda must not be called again.
    button->OnClick().AddListener(ownerComponent, [&calls] { ++calls; });
    ui.Tap(Vec2(150.0f, 150.0f));
    ui.world.Destroy(owner);
    ui.world.Frame();
    ui.Tap(Vec2(150.0f, 150.0f));
    EXPECT_EQ(calls, 1);
    // Read after the second tap, so the test leaves open whether the listener goes together with
    // its owner or at the next click.
    EXPECT_EQ(button->OnClick().ListenerCount(), 0);
}

TEST(PointerRouting, TwoFingersPressTwoButtonsAtOnce) {
    UiWorld ui;
    std::vector<std::string> journal;
    RectTransform& left = ui.MakeBox("left", nullptr, Vec2(0.0f), Vec2(100.0f));
    left.GetGameObject().AddComponent<Button>().OnClick().AddListener([&journal] { journal.push_back("left"); });
    RectTransform& right = ui.MakeBox("right", nullptr, Vec2(200.0f, 0.0f), Vec2(100.0f));
    right.GetGameObject().AddComponent<Button>().OnClick().AddListener([&journal] { journal.push_back("right"); });
    // The last argument is the finger's id, which keeps the two presses apart. Finger 2 is lifted
    // first and must click "right" while finger 1 still holds "left". With one shared press the
    // second touch would replace the first, and "left" would get no click.
    ui.Down(Vec2(50.0f), 1);
    ui.Down(Vec2(250.0f, 50.0f), 2);
    ui.Up(Vec2(250.0f, 50.0f), 2);
    ui.Up(Vec2(50.0f), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"right", "left"}));
}

// List entries are made from templates: the copy's button shows its state on the copy's own
// image, and the template's listeners stay with the template.
TEST(PointerRouting, ElementMadeFromATemplateWorksOnItsOwn) {
    UiWorld ui;
    GameObject& entry = ui.world.CreateTemplate("Entry");
    RectTransform& rect = entry.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.0f));
    rect.SetSizeDelta(Vec2(100.0f));
    Image& image = entry.AddComponent<Image>();
    Button& original = entry.AddComponent<Button>();
    // Set by hand so that there is a pointer inside the template for Instantiate to carry over to
    // the copy.
    original.SetTargetGraphic(&image);
    int templateClicks = 0;
    original.OnClick().AddListener([&templateClicks] { ++templateClicks; });

    GameObject& copy = ui.world.Instantiate(entry, &ui.canvas->GetTransform());
    // The copy now covers 300 to 400 on both axes, so the press at 350 hits its middle.
    copy.GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(300.0f));
    Button& button = *copy.GetComponent<Button>();
    // The pointer has to be moved to the copy's image. Taken over as it is, it would still name
    // the template's image, and a press on the copy would tint the template.
    EXPECT_EQ(button.GetTargetGraphic(), copy.GetComponent<Image>());
    int clicks = 0;
    button.OnClick().AddListener([&clicks] { ++clicks; });
    ui.Down(Vec2(350.0f));
    EXPECT_EQ(copy.GetComponent<Image>()->GetStateTint(), button.pressedColor);
    EXPECT_EQ(image.GetStateTint(), Color::White());
    ui.Up(Vec2(350.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(templateClicks, 0);
}

class ScrollFixture : public ::testing::Test {
protected:
    ScrollFixture() {
        // On screen the viewport covers x 100 to 700 and y 100 to 300. The content starts at its
        // left edge and is 1500 wide, so its anchored x can run from 600 - 1500 = -900 up to 0.
        view = &ui.MakeBox("View", nullptr, Vec2(100.0f, 100.0f), Vec2(600.0f, 200.0f));
        view->GetGameObject().AddComponent<RectMask>();
        scroll = &view->GetGameObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        // Without inertia the content's place depends on the finger alone, which lets the tests
        // expect exact numbers. The test for gliding turns it on again.
        scroll->inertia = false;
        content = &ui.MakeBox("Content", view, Vec2(0.0f), Vec2(1500.0f, 200.0f));
        scroll->SetContent(content);
        // Builds one listener for each kind of event. The kind is kept as a bare pointer, which
        // holds because string literals live as long as the program.
        auto note = [this](const char* kind) {
            return [this, kind](const PointerEventData& data) { events.push_back({kind, data.position}); };
        };
        scroll->OnBeginDragEvent().AddListener(note("begin"));
        scroll->OnDragEvent().AddListener(note("drag"));
        scroll->OnEndDragEvent().AddListener(note("end"));
    }
    struct Event {
        std::string kind;
        Vec2 position;
        // Lets whole event lists be compared at once, positions included.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;  // declared first: outlives the world
    UiWorld ui;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollFixture, DragReportsBeginDragAndEndInOrderWithPositions) {
    ui.Down(Vec2(500.0f, 200.0f));
    ui.MoveTo(Vec2(495.0f, 200.0f));  // inside the threshold: no drag yet
    EXPECT_TRUE(events.empty());
    // Now 30 pixels from the press, past the threshold. This one move gives both the begin and the
    // first drag, at the same position.
    ui.MoveTo(Vec2(470.0f, 201.0f));
    ui.MoveTo(Vec2(420.0f, 203.0f));
    ui.Up(Vec2(420.0f, 203.0f));
    EXPECT_EQ(events, (std::vector<Event>{{"begin", {470.0f, 201.0f}},
                                          {"drag", {470.0f, 201.0f}},
                                          {"drag", {420.0f, 203.0f}},
                                          {"end", {420.0f, 203.0f}}}));
    // 420 - 500 = -80: the 30 pixels it took to start the drag count too. Measured from where the
    // drag began, the result would be -50.
    EXPECT_EQ(content->GetAnchoredPosition(), Vec2(-80.0f, 0.0f))
        << "the content follows the finger from where it went down, horizontally only";
}

TEST_F(ScrollFixture, DragThatStartsOnAButtonScrollsAndDoesNotClick) {
    // On screen the card covers x 400 to 600 and y 150 to 250, so the press at (450, 200) is on
    // it.
    RectTransform& buttonRect = ui.MakeBox("Card", content, Vec2(300.0f, 50.0f), Vec2(200.0f, 100.0f));
    Button& button = buttonRect.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&clicks] { ++clicks; });

    ui.Down(Vec2(450.0f, 200.0f));
    EXPECT_TRUE(button.IsPressed());
    ui.MoveTo(Vec2(400.0f, 200.0f));
    EXPECT_FALSE(button.IsPressed()) << "the drag took the finger from the button";
    // The content has moved 50 to the left and the card now covers x 350 to 550, so the finger is
    // lifted over the button. The click stays away because of the drag, not because the finger
    // missed.
    ui.Up(Vec2(450.0f, 200.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.front().kind, "begin");
    EXPECT_EQ(events.back().kind, "end");
}

TEST_F(ScrollFixture, ClampedContentCannotLeaveTheViewport) {
    ui.Down(Vec2(300.0f, 200.0f));
    ui.MoveTo(Vec2(500.0f, 200.0f));  // right: the content's left edge would leave the viewport
    // The finger asks for 500 - 300 = 200, which is held at 0.
    EXPECT_EQ(content->GetAnchoredPosition(), Vec2(0.0f));
    ui.MoveTo(Vec2(-2000.0f, 200.0f));  // far left: stops with its right edge on the viewport's
    // The finger asks for -2000 - 300 = -2300, which is held at 600 - 1500 = -900.
    EXPECT_EQ(content->GetAnchoredPosition(), Vec2(-900.0f, 0.0f));
    ui.Up(Vec2(-2000.0f, 200.0f));
}

TEST_F(ScrollFixture, MaskedOutContentIsNeitherHitNorDrawnUncut) {
    RectTransform& outside = ui.MakeBox("Outside", content, Vec2(1000.0f, 0.0f), Vec2(100.0f, 100.0f));
    // Its rectangle is at x 1100..1200 on screen, right of the viewport (100..700).
    EXPECT_EQ(ui.world.GetSystem<UiSystem>().Raycast(Vec2(1150.0f, 150.0f)), nullptr);
    // This point is inside the viewport and finds something, so the null above comes from the mask
    // and not from a world with nothing to hit.
    EXPECT_NE(ui.world.GetSystem<UiSystem>().Raycast(Vec2(600.0f, 150.0f)), nullptr);
    const std::vector<DrawCommand> commands = ui.world.GetSystem<UiSystem>().BuildDrawList();
    // The box was made last and lies deepest, so its command comes last. It is not left out of the
    // list: it keeps its full rectangle, and the clip tells whoever draws it that nothing of it
    // shows.
    const DrawCommand& last = commands.back();
    EXPECT_EQ(last.rect, outside.ScreenRect());
    EXPECT_TRUE(last.clipped);
    EXPECT_EQ(last.clip, (Rect{100, 100, 600, 200}));
}

TEST_F(ScrollFixture, ReleasedDragGlidesOnAndSlowsToAStop) {
    scroll->inertia = true;
    ui.Down(Vec2(600.0f, 200.0f));
    // Six moves of 20 pixels end at x 480, where the finger is lifted without moving further. The
    // content is then near -120, which leaves it room to glide before the edge at -900.
    for (int i = 1; i <= 6; ++i) ui.MoveTo(Vec2(600.0f - 20.0f * static_cast<float>(i), 200.0f));
    ui.Up(Vec2(480.0f, 200.0f));
    const float atRelease = content->GetAnchoredPosition().x;
    const float speed = scroll->GetVelocity().x;
    EXPECT_LT(speed, -100.0f) << "the drag left a leftward velocity";
    ui.world.Frame();
    EXPECT_LT(content->GetAnchoredPosition().x, atRelease) << "the content glides on";
    ui.world.RunFrames(600);
    // Exactly zero, not just small: a glide that only kept slowing down could still shift the
    // content in the five frames that follow.
    EXPECT_EQ(scroll->GetVelocity(), Vec2(0.0f));
    const float stopped = content->GetAnchoredPosition().x;
    ui.world.RunFrames(5);
    EXPECT_EQ(content->GetAnchoredPosition().x, stopped);
    // The glide has to respect the same limit as a drag; the thousandth allows for rounding at the
    // edge.
    EXPECT_GT(stopped, -900.0f - 1e-3f);
}

TEST(DrawList, BackToFrontWithCanvasOrderTintsAndFills) {
    UiWorld ui(1080, 1920);
    // Made before the boxes of the default canvas, so that its own box can come last only through
    // the sort order.
    RectTransform& overlay = ui.MakeCanvas("Overlay", 1);
    RectTransform& top = ui.MakeBox("Top", &overlay, Vec2(0.0f), Vec2(50.0f));
    top.GetGameObject().GetComponent<Image>()->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    RectTransform& bar = ui.MakeBox("Bar", nullptr, Vec2(10.0f, 20.0f), Vec2(400.0f, 30.0f));
    Image& fill = *bar.GetGameObject().GetComponent<Image>();
    // Origin 1 starts the fill at the right edge: a quarter of 400 is 100, and 10 + 400 - 100
    // gives the x of 310 expected below.
    fill.MakeFilled(FillMethod::Horizontal, 1);
    fill.SetFillAmount(0.25f);
    RectTransform& label = RectTransform::Create(ui.world, "Label", &bar);
    label.FillParent();
    label.GetTransform().SetLocalScale(Vec3(2.0f));
    Text& text = label.GetGameObject().AddComponent<Text>("x17");
    text.SetFontSize(20.0f);
    RectTransform& locked = ui.MakeBox("Locked", nullptr, Vec2(500.0f), Vec2(10.0f));
    Button& button = locked.GetGameObject().AddComponent<Button>();
    // Disabled without having been touched: the tint must already be part of the command's colour,
    // so that the list can be drawn without knowing about buttons.
    button.SetInteractable(false);

    UiSystem& system = ui.world.GetSystem<UiSystem>();
    ui.world.Frame();
    EXPECT_TRUE(system.DrawList().empty()) << "nobody keeps the list: the frame builds none";
    system.KeepDrawList(true);
    ui.world.Frame();
    const std::vector<DrawCommand>& list = system.DrawList();
    // Bar, label, locked box and top box; the canvases add no command of their own. A wrong count
    // ends the test here, since the lines below index into the list.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].rect, (Rect{10, 20, 400, 30}));
    EXPECT_TRUE(list[0].filled);
    EXPECT_EQ(list[0].VisibleRect(), (Rect{310, 20, 100, 30})) << "a fill from the right edge";
    EXPECT_EQ(list[1].kind, DrawKind::Text);
    EXPECT_EQ(list[1].text, "x17");
    EXPECT_FLOAT_EQ(list[1].fontSize, 40.0f) << "font size in pixels includes the scale";
    EXPECT_EQ(list[2].color, button.disabledColor);
    EXPECT_EQ(list[3].color, (Color{1.0f, 0.0f, 0.0f, 1.0f})) << "the higher canvas is drawn last";
    system.KeepDrawList(false);
    ui.world.Frame();
    EXPECT_TRUE(system.DrawList().empty()) << "let go, the list is dropped and not rebuilt";
}

}  // namespace
}  // namespace starlane::ui

namespace starlane::ui {
namespace {

// A page of controls reached by keys: a row of three buttons, a toggle below the first and an
// input field below the last.
struct KeyPage {
    // The buttons cover x 100 to 300, 400 to 600 and 700 to 900 at y 1000; the toggle and the
    // field stand under the first and the last at y 700, as y grows upwards. The click listeners
    // capture this, so a page must be used where it was built and not be copied.
    KeyPage() {
        for (int i = 0; i < 3; ++i) {
            RectTransform& rect =
                ui.MakeBox("Button" + std::to_string(i), nullptr, Vec2(100.0f + 300.0f * i, 1000.0f), Vec2(200, 100));
            buttons.push_back(&rect.GetGameObject().AddComponent<Button>());
            buttons.back()->OnClick().AddListener([this, i] { clicks.push_back(i); });
        }
        toggle =
            &ui.MakeBox("Toggle", nullptr, Vec2(100.0f, 700.0f), Vec2(200, 100)).GetGameObject().AddComponent<Toggle>();
        RectTransform& fieldRect = ui.MakeBox("Field", nullptr, Vec2(700.0f, 700.0f), Vec2(200, 100));
        field = &fieldRect.GetGameObject().AddComponent<InputField>();
        RectTransform& text = RectTransform::Create(ui.world, "Text", &fieldRect);
        field->SetTextComponent(&text.GetGameObject().AddComponent<Text>());
        system = &ui.world.GetSystem<UiSystem>();
    }
    // Down and up go into separate frames, so one frame sees the key go down and the next sees it
    // let go. The same key then counts as a new press the next time.
    void Press(KeyCode key) {
        ui.input->Inject(InputEvent::KeyDownEvent(key));
        ui.world.Frame();
        ui.input->Inject(InputEvent::KeyUpEvent(key));
        ui.world.Frame();
    }
    std::string Selected() const {
        const Selectable* control = system->GetCurrentSelection();
        return control ? control->GetGameObject().Name() : "none";
    }

    std::vector<int> clicks;  // declared first: outlives the world
    UiWorld ui;
    std::vector<Button*> buttons;
    Toggle* toggle = nullptr;
    InputField* field = nullptr;
    UiSystem* system = nullptr;
};

// The first key only selects (the top-left control); arrows move; Enter, Space submit: a button
// clicks, a toggle flips. Without keys nothing is selected or outlined.
TEST(KeyNavigation, ArrowsMoveTheSelectionAndConfirmKeysSubmitIt) {
    KeyPage page;
    // A frame without input must not start key mode.
    page.ui.world.Frame();
    EXPECT_EQ(page.Selected(), "none");
    EXPECT_FALSE(page.system->InKeyMode());
    page.Press(KeyCode::Return);
    EXPECT_EQ(page.Selected(), "Button0");
    EXPECT_TRUE(page.clicks.empty()) << "the key that shows the selection presses nothing";
    // The third RightArrow finds nothing further right and stays, so the row does not wrap round.
    // From Button2, down meets the field right below it, and left from there crosses the empty
    // middle to the toggle.
    const struct {
        KeyCode key;
        const char* selected;
    } steps[] = {{KeyCode::RightArrow, "Button1"}, {KeyCode::RightArrow, "Button2"}, {KeyCode::RightArrow, "Button2"},
                 {KeyCode::DownArrow, "Field"},    {KeyCode::LeftArrow, "Toggle"},   {KeyCode::UpArrow, "Button0"},
                 {KeyCode::RightArrow, "Button1"}};
    for (const auto& step : steps) {
        page.Press(step.key);
        EXPECT_EQ(page.Selected(), step.selected);
    }
    // Three different keys submit the same control, so Button1 is clicked three times.
    page.Press(KeyCode::Return);
    page.Press(KeyCode::Space);
    page.Press(KeyCode::KeypadEnter);
    EXPECT_EQ(page.clicks, (std::vector<int>{1, 1, 1}));
    page.Press(KeyCode::LeftArrow);
    page.Press(KeyCode::DownArrow);
    ASSERT_EQ(page.Selected(), "Toggle");
    // Read rather than assumed, so the check does not depend on how a toggle starts.
    const bool was = page.toggle->IsOn();
    page.Press(KeyCode::Space);
    EXPECT_NE(page.toggle->IsOn(), was);
}

// Only what a finger could press is reached: not a control that is hidden, not interactable, not
// navigable, or under a pop-up; a control marked selectFirst is chosen first; a hidden selection
// moves to the page's first control at once.
TEST(KeyNavigation, OnlyShownPressableControlsAreReached) {
    KeyPage page;
    page.buttons[1]->SetInteractable(false);
    page.buttons[2]->navigable = false;
    page.toggle->selectFirst = true;
    // The arrow is used up in showing the selection: it picks the toggle because of selectFirst
    // and does not move on from it.
    page.Press(KeyCode::DownArrow);
    EXPECT_EQ(page.Selected(), "Toggle");
    page.Press(KeyCode::UpArrow);
    EXPECT_EQ(page.Selected(), "Button0");
    // The rest of the row is ruled out and the toggle is straight below, so the field, to the
    // right and lower down, is what this direction has left.
    page.Press(KeyCode::RightArrow);
    EXPECT_EQ(page.Selected(), "Field") << "the others in the row cannot be selected";

    page.field->GetGameObject().SetActive(false);
    page.ui.world.Frame();
    EXPECT_EQ(page.Selected(), "Toggle") << "a hidden selection moves to the first control without a key";
    page.field->GetGameObject().SetActive(true);

    // A pop-up over the left half: its panel covers the toggle, its own button is all there is.
    RectTransform& popUp = page.ui.MakeBox("PopUp", nullptr, Vec2(0.0f), Vec2(600.0f, 1920.0f));
    RectTransform& ok = page.ui.MakeBox("Ok", &popUp, Vec2(150.0f, 300.0f), Vec2(200, 100));
    ok.GetGameObject().AddComponent<Button>();
    page.ui.world.Frame();
    EXPECT_EQ(page.Selected(), "Field");
    const std::vector<Selectable*> reachable = page.system->NavigableControls();
    std::vector<std::string> names;
    for (const Selectable* control : reachable) names.push_back(control->GetGameObject().Name());
    // Button2 is outside the panel as well but is still not navigable. The field comes before the
    // pop-up's own button, which is why it took the selection.
    EXPECT_EQ(names, (std::vector<std::string>{"Field", "Ok"}));
}

// The page's first control is chosen again each frame until a key moves the selection: a control
// that becomes pressable later takes it over; after a move it stays where the keys put it.
TEST(KeyNavigation, AChosenSelectionFollowsThePageUntilAKeyMovesIt) {
    KeyPage page;
    page.buttons[0]->SetInteractable(false);
    // Only brings up the selection: the first control that can be pressed is now Button1.
    page.Press(KeyCode::Return);
    EXPECT_EQ(page.Selected(), "Button1");
    page.buttons[0]->SetInteractable(true);
    page.ui.world.Frame();
    EXPECT_EQ(page.Selected(), "Button0") << "the first control, pressable now, takes the selection";
    page.Press(KeyCode::RightArrow);
    EXPECT_EQ(page.Selected(), "Button1");
    // Button0 leaves and comes back with a frame for each state. If the page still chose for
    // itself, its return would pull the selection away from Button1.
    page.buttons[0]->SetInteractable(false);
    page.ui.world.Frame();
    page.buttons[0]->SetInteractable(true);
    page.ui.world.RunFrames(2);
    EXPECT_EQ(page.Selected(), "Button1") << "moved by a key, it stays";
    EXPECT_TRUE(page.clicks.empty());
}

// A finger or the mouse leaves key mode: the selection and its outline go until a key is pressed.
TEST(KeyNavigation, APressClearsTheSelectionAndTheOutlineFollowsIt) {
    KeyPage page;
    // Without this the frames build no list and DrawList() stays empty.
    page.system->KeepDrawList(true);
    // The first press shows the selection on Button0, the second moves it to Button1.
    page.Press(KeyCode::RightArrow);
    page.Press(KeyCode::RightArrow);
    ASSERT_EQ(page.Selected(), "Button1");
    // The outline is the last command, so it is drawn over all the controls.
    const DrawCommand& outline = page.system->DrawList().back();
    EXPECT_EQ(outline.sprite, UiSystem::SelectionSprite);
    const Rect button = page.buttons[1]->GetComponent<RectTransform>()->ScreenRect();
    // The outline is larger by one margin on both sides, so its left edge moves by one margin
    // while its width grows by two.
    EXPECT_FLOAT_EQ(outline.rect.x, button.x - UiSystem::SelectionMarginPixels);
    EXPECT_FLOAT_EQ(outline.rect.width, button.width + 2.0f * UiSystem::SelectionMarginPixels);
    // Nothing lies at (10, 10): a press that hits no control is enough to leave key mode, and it
    // can click nothing.
    page.ui.Tap(Vec2(10.0f, 10.0f));
    EXPECT_EQ(page.Selected(), "none");
    EXPECT_FALSE(page.system->InKeyMode());
    EXPECT_NE(page.system->DrawList().back().sprite, UiSystem::SelectionSprite);
    EXPECT_TRUE(page.clicks.empty());
}

// A control taken off key navigation (a menu fading out) loses its outline at once and the
// selection moves on at the next frame.
TEST(KeyNavigation, AControlNoLongerNavigableLosesTheOutline) {
    KeyPage page;
    page.Press(KeyCode::RightArrow);
    page.Press(KeyCode::RightArrow);
    ASSERT_EQ(page.Selected(), "Button1");
    // BuildDrawList makes a list on demand, without KeepDrawList and without a frame. That lets
    // the test see the outline vanish before a frame has had the chance to move the selection.
    ASSERT_EQ(page.system->BuildDrawList().back().sprite, UiSystem::SelectionSprite);
    page.buttons[1]->navigable = false;
    EXPECT_NE(page.system->BuildDrawList().back().sprite, UiSystem::SelectionSprite);
    page.ui.world.Frame();
    EXPECT_NE(page.Selected(), "Button1");
}

// Enter on a field starts the edit; while editing, arrows and Space are the field's; the Enter
// that ends the edit does not start it again.
TEST(KeyNavigation, AnInputFieldKeepsTheKeysWhileEdited) {
    KeyPage page;
    // The first press shows the selection on Button0 and the next two walk to Button2, which has
    // the field right below it.
    page.Press(KeyCode::RightArrow);
    page.Press(KeyCode::RightArrow);
    page.Press(KeyCode::RightArrow);
    page.Press(KeyCode::DownArrow);
    ASSERT_EQ(page.Selected(), "Field");
    page.Press(KeyCode::Return);
    EXPECT_TRUE(page.field->IsFocused());
    // Outside an edit this arrow would move the selection to the toggle, so a selection that stays
    // shows that the field kept the key.
    page.Press(KeyCode::LeftArrow);
    page.Press(KeyCode::Space);
    EXPECT_EQ(page.Selected(), "Field");
    // The field is still selected, so this key could count twice: once to end the edit and once to
    // submit the field again. The extra frames below also catch an edit that starts late.
    page.Press(KeyCode::Return);
    EXPECT_FALSE(page.field->IsFocused());
    page.ui.world.RunFrames(3);
    EXPECT_FALSE(page.field->IsFocused());
    // With the edit over, the arrows belong to the navigation again.
    page.Press(KeyCode::LeftArrow);
    EXPECT_EQ(page.Selected(), "Toggle");
}

// The stick moves the selection once per push past the push threshold; held, it does not repeat.
TEST(KeyNavigation, TheStickMovesOncePerPush) {
    KeyPage page;
    // A key brings up the selection first, so the pushes below are counted from a known control.
    page.Press(KeyCode::UpArrow);
    ASSERT_EQ(page.Selected(), "Button0");
    // Each call puts the stick at a new position and lets one frame see it; there it stays until
    // the next call.
    const auto stick = [&page](float x) {
        page.ui.input->Inject(InputEvent::StickEvent(InputAxis::Horizontal, x));
        page.ui.world.Frame();
    };
    stick(0.8f);
    EXPECT_EQ(page.Selected(), "Button1");
    page.ui.world.RunFrames(20);
    stick(0.9f);
    EXPECT_EQ(page.Selected(), "Button1") << "held over, it does not repeat";
    // 0.4 does not count as letting go, so the 0.8 after it is still the same push. 0.1 does
    // count, and 0.6 is then far enough for a new one. The let-go level is thus below 0.4 and
    // lower than the push level, which keeps a stick that trembles around the push level from
    // moving the selection again and again.
    stick(0.4f);
    stick(0.8f);
    EXPECT_EQ(page.Selected(), "Button1") << "not let go far enough";
    stick(0.1f);
    stick(0.6f);
    EXPECT_EQ(page.Selected(), "Button2");
}

}  // namespace
}  // namespace starlane::ui
