#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

struct WindowCase {
    int width;
    int height;
    // Pixel rectangles of: stretched panel, top-left badge, scaled child of the badge, bottom bar.
    Rect panel;
    Rect badge;
    Rect badgeChild;
    Rect bar;
    // Units: width of the bar, height of the panel (what game code reads for progress widths).
    float barWidthUnits;
    float panelHeightUnits;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class AnchoredLayout : public ::testing::TestWithParam<WindowCase> {};

// A canvas designed for 1080 x 1920 that matches the width: on 1080 x 1920 one unit is a pixel;
// on 540 x 1200 a unit is half a pixel and the canvas is 1080 x 2400 units, so the top-anchored
// badge moves with the top edge and stretched elements take the new height.
TEST_P(AnchoredLayout, ElementsFollowTheirAnchorsAtEachWindowSize) {
    const WindowCase& c = GetParam();
    UiWorld ui(c.width, c.height);
    CanvasScaler& scaler = ui.canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution(Vec2(1080.0f, 1920.0f));
    scaler.SetMatchWidthOrHeight(0.0f);

    RectTransform& panel = RectTransform::Create(ui.world, "Panel", ui.canvas);
    panel.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    panel.SetSizeDelta(Vec2(-100.0f));

    RectTransform& badge = RectTransform::Create(ui.world, "Badge", ui.canvas);
    badge.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    badge.SetPivot(Vec2(0.0f, 1.0f));
    badge.SetAnchoredPosition(Vec2(20.0f, -30.0f));
    badge.SetSizeDelta(Vec2(200.0f, 100.0f));

    // Centred in the badge, moved 10 units by its Transform and scaled 2x about its pivot.
    RectTransform& child = RectTransform::Create(ui.world, "Child", &badge);
    child.SetSizeDelta(Vec2(50.0f));
    child.GetTransform().SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    child.GetTransform().SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));

    RectTransform& bar = RectTransform::Create(ui.world, "Bar", ui.canvas);
    bar.SetAnchors(Vec2(0.1f, 0.0f), Vec2(0.9f, 0.0f));
    bar.SetPivot(Vec2(0.5f, 0.0f));
    bar.SetAnchoredPosition(Vec2(0.0f, 40.0f));
    bar.SetSizeDelta(Vec2(0.0f, 60.0f));

    ExpectRect(panel.ScreenRect(), c.panel, "panel");
    ExpectRect(badge.ScreenRect(), c.badge, "badge");
    ExpectRect(child.ScreenRect(), c.badgeChild, "badge child");
    ExpectRect(bar.ScreenRect(), c.bar, "bar");
    EXPECT_NEAR(bar.GetRect().width, c.barWidthUnits, 1e-3f);
    EXPECT_NEAR(bar.GetRect().x, -c.barWidthUnits / 2.0f, 1e-3f) << "GetRect is relative to the pivot";
    EXPECT_NEAR(panel.Size().y, c.panelHeightUnits, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, AnchoredLayout,
                         ::testing::Values(WindowCase{1080,
                                                      1920,
                                                      {50, 50, 980, 1820},
                                                      {20, 1790, 200, 100},
                                                      {80, 1790, 100, 100},
                                                      {108, 40, 864, 60},
                                                      864.0f,
                                                      1820.0f},
                                           WindowCase{540,
                                                      1200,
                                                      {25, 25, 490, 1150},
                                                      {10, 1135, 100, 50},
                                                      {40, 1135, 50, 50},
                                                      {54, 20, 432, 30},
                                                      864.0f,
                                                      2300.0f}));

TEST(RectTransform, SetSizeKeepsTheAnchorsAndGivesThatSize) {
    UiWorld ui(800, 600);
    RectTransform& stretched = RectTransform::Create(ui.world, "Stretched", ui.canvas);
    stretched.SetAnchors(Vec2(0.25f, 0.0f), Vec2(0.75f, 1.0f));
    stretched.SetSize(Vec2(300.0f, 100.0f));
    EXPECT_EQ(stretched.Size(), Vec2(300.0f, 100.0f));
    EXPECT_EQ(stretched.GetSizeDelta(), Vec2(-100.0f, -500.0f));
    ui.world.GetSystem<Screen>().SetSize(1600, 600);
    EXPECT_EQ(stretched.Size(), Vec2(700.0f, 100.0f)) << "the anchored part follows the parent";
}

TEST(RectTransform, ObjectWithoutRectTransformFillsItsParent) {
    UiWorld ui(400, 400);
    RectTransform& box = ui.MakeBox("Box", nullptr, Vec2(100.0f), Vec2(200.0f));
    GameObject& group = ui.world.CreateObject("Group", &box.GetTransform());
    RectTransform& inner = RectTransform::Create(ui.world, "Inner", nullptr);
    inner.GetTransform().SetParent(&group.GetTransform(), false);
    inner.FillParent();
    ExpectRect(inner.ScreenRect(), Rect{100, 100, 200, 200}, "inner");
}

struct ScalerCase {
    Vec2 screen;
    float match;
    float expected;
};

void PrintTo(const ScalerCase& c, std::ostream* out) {
    *out << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasScaling : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaling, BlendsWidthAndHeightScalesGeometrically) {
    CanvasScaler scaler;
    scaler.SetReferenceResolution(Vec2(1080.0f, 1920.0f));
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(scaler.ScaleFactor(GetParam().screen), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling,
                         ::testing::Values(ScalerCase{{540, 960}, 0.0f, 0.5f}, ScalerCase{{1080, 960}, 0.0f, 1.0f},
                                           ScalerCase{{1080, 960}, 1.0f, 0.5f},
                                           ScalerCase{{2160, 1920}, 0.5f, 1.41421356f},
                                           ScalerCase{{2160, 1920}, 7.0f, 1.0f}));

// Expand keeps the whole reference area on screen: the smaller of the two scales wins.
TEST(CanvasScaling, ExpandFitsTheReferenceAreaOnEveryScreen) {
    CanvasScaler scaler;
    scaler.SetReferenceResolution(Vec2(1080.0f, 1920.0f));
    scaler.SetScreenMatchMode(ScreenMatchMode::Expand);
    EXPECT_NEAR(scaler.ScaleFactor({540, 960}), 0.5f, 1e-6f);
    EXPECT_NEAR(scaler.ScaleFactor({1280, 720}), 0.375f, 1e-6f) << "landscape: by the height";
    EXPECT_NEAR(scaler.ScaleFactor({1080, 3840}), 1.0f, 1e-6f) << "a tall screen: by the width";
}

// An element pinned at one point of its parent: its centre (the default pivot) sits `position`
// pixels from that point of a 1000 x 800 parent, whatever the point.
TEST(RectTransform, CreatePinnedSitsAtItsAnchorPointOfTheParent) {
    UiWorld ui;
    RectTransform& parent = ui.MakeBox("Parent", nullptr, Vec2(40.0f, 100.0f), Vec2(1000.0f, 800.0f));
    const Rect frame = parent.ScreenRect();
    const struct {
        Vec2 anchor;
        Vec2 centre;  // from the parent's corner (x, y), pixels
    } cases[] = {{{0.0f, 0.0f}, {-100.0f, 50.0f}},
                 {{1.0f, 0.0f}, {900.0f, 50.0f}},
                 {{0.5f, 1.0f}, {400.0f, 850.0f}},
                 {{1.0f, 1.0f}, {900.0f, 850.0f}}};
    for (const auto& c : cases) {
        RectTransform& pinned =
            RectTransform::Create(ui.world, "Pinned", parent, c.anchor, Vec2(-100.0f, 50.0f), Vec2(40.0f, 20.0f));
        EXPECT_EQ(pinned.GetTransform().Parent(), &parent.GetTransform());
        ExpectRect(pinned.ScreenRect(), Rect{frame.x + c.centre.x - 20.0f, frame.y + c.centre.y - 10.0f, 40.0f, 20.0f},
                   "pinned");
    }
}

}  // namespace
}  // namespace starlane::ui
