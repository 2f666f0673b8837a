/*
 * Draws small UI scenes into a 200 by 200 offscreen picture and compares the pixels read back with
 * the places, shapes and colours the layout asks for. A fixture joins a UI world to two renderers
 * through the world's draw systems, so one frame of the world ends in the context's target, where
 * ReadPixels fetches it. The renderers live from SetUp to TearDown and are unhooked from the
 * systems before they go. The sprite shape test at the end needs no context and looks at the
 * generated bytes themselves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

constexpr int Size = 200;

// A world whose frames are drawn offscreen: the 3D renderer clears, the UI is blended over it.
// Skips when no GL ES context can be made on this machine.
class UiDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetEchoToStderr(false);
        context = OffscreenContext::Create(Size, Size, log);
        if (!context) GTEST_SKIP() << "no GL ES 3.0 context can be created here";
        renderer = Renderer::Create(log);
        uiRenderer = UiRenderer::Create(log);
        ASSERT_TRUE(renderer && uiRenderer) << (log.History().empty() ? "" : log.History().back().text);
        // Both systems reach the target through this callback, so it must not run once the context
        // is gone.
        auto output = [this] { return context->Target(); };
        ui.world.GetSystem<RenderSystem>().SetOutput(*renderer, output);
        ui.world.GetSystem<UiDrawSystem>().SetOutput(*uiRenderer, output);
    }
    void TearDown() override {
        // gtest runs TearDown after a skipped SetUp too; then there is no context and nothing was
        // hooked up.
        if (!context) return;
        // The order matters: the systems were given references to the renderers and must let go of
        // them first, and the context goes last because the renderers' GL objects belong to it.
        ui.world.GetSystem<UiDrawSystem>().ClearOutput();
        ui.world.GetSystem<RenderSystem>().ClearOutput();
        uiRenderer.reset();
        renderer.reset();
        context.reset();
    }
    // Image is the UI component on the box here; starlane::Image below is a picture made of
    // pixels.
    Image& Plain(const char* name, RectTransform* parent, Vec2 corner, Vec2 size, Color color) {
        Image& image = *ui.MakeBox(name, parent, corner, size).GetGameObject().GetComponent<Image>();
        image.SetColor(color);
        return image;
    }
    // The pixel at (x, y) from the bottom-left corner, like the UI's coordinates.
    glm::u8vec4 At(const starlane::Image& picture, int x, int y) const { return picture.At(x, Size - 1 - y); }

    UiWorld ui{Size, Size};
    // Declared before the context and the renderers that are created with it, so it is destroyed
    // after them.
    Log log;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> uiRenderer;
};

const glm::u8vec4 Red(255, 0, 0, 255);
const glm::u8vec4 Green(0, 255, 0, 255);
const glm::u8vec4 Blue(0, 0, 255, 255);
const glm::u8vec4 White(255, 255, 255, 255);

TEST_F(UiDrawing, FillsClipsAndTextLandWhereTheLayoutSays) {
    Plain("Background", nullptr, Vec2(0.0f), Vec2(Size), Color{1, 0, 0, 1});
    // The bar spans x 20 to 180, so half a fill ends at x 100: the sample at 40 is filled and the
    // one at 160 shows the background.
    Image& bar = Plain("Bar", nullptr, Vec2(20.0f), Vec2(160.0f, 20.0f), Color{0, 1, 0, 1});
    bar.MakeFilled(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    // A quarter pie from the top, clockwise: the upper right quarter of the square.
    Image& pie = Plain("Pie", nullptr, Vec2(20.0f, 100.0f), Vec2(80.0f), Color{0, 0, 1, 1});
    // The square's centre is at (60, 140); the three samples lie 20 pixels from it on both axes,
    // one in each of three quarters.
    pie.MakeFilled(FillMethod::Radial360, 2);
    pie.SetFillAmount(0.25f);
    // A viewport with a child twice its width: only the part inside is drawn.
    RectTransform& view = ui.MakeBox("View", nullptr, Vec2(120.0f, 100.0f), Vec2(40.0f, 80.0f));
    // The viewport's own image is clear, so white at (140, 140) can come from the child alone. The
    // child spans x 120 to 200 and is cut at 160, which leaves (180, 140) red.
    view.GetGameObject().GetComponent<Image>()->SetColor(Color::Clear());
    view.GetGameObject().AddComponent<RectMask>();
    Plain("Wide", &view, Vec2(0.0f), Vec2(80.0f), Color{1, 1, 1, 1});
    // Yellow text.
    RectTransform& label = RectTransform::Create(ui.world, "Label", ui.canvas);
    label.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    label.SetPivot(Vec2(0.0f));
    label.SetAnchoredPosition(Vec2(20.0f, 50.0f));
    label.SetSizeDelta(Vec2(160.0f, 40.0f));
    Text& text = label.GetGameObject().AddComponent<Text>("WWW");
    text.SetFontSize(30.0f);
    text.SetColor(Color{1, 1, 0, 1});

    ui.world.Frame();
    const starlane::Image picture = ReadPixels(context->Target());
    EXPECT_EQ(At(picture, 40, 30), Green) << "filled half of the bar";
    EXPECT_EQ(At(picture, 160, 30), Red) << "unfilled half";
    EXPECT_EQ(At(picture, 80, 160), Blue) << "pie, upper right";
    EXPECT_EQ(At(picture, 40, 160), Red) << "pie, upper left";
    EXPECT_EQ(At(picture, 80, 120), Red) << "pie, lower right";
    EXPECT_EQ(At(picture, 140, 140), White) << "inside the viewport";
    EXPECT_EQ(At(picture, 180, 140), Red) << "cut off by the viewport";
    int yellow = 0;
    // Scans the label's rectangle. The red background has no green, so edge pixels that blend too
    // far towards it are not counted.
    for (int y = 50; y < 90; ++y) {
        for (int x = 20; x < 180; ++x) {
            const glm::u8vec4 p = At(picture, x, y);
            if (p.x > 200 && p.y > 200 && p.z < 60) ++yellow;
        }
    }
    EXPECT_GT(yellow, 100) << "the text is drawn in its colour inside its rectangle";
    EXPECT_EQ(At(picture, 100, 95), Red) << "and nowhere above it";
}

TEST_F(UiDrawing, TextTexturesOfChangingTextsAreFreed) {
    RectTransform& label = RectTransform::Create(ui.world, "Counter", ui.canvas);
    Text& text = label.GetGameObject().AddComponent<Text>();
    // Each pass shows a new string for one frame, so without freeing the count would climb to 3 *
    // TextKeepDraws.
    for (int i = 0; i < 3 * UiRenderer::TextKeepDraws; ++i) {
        text.SetText(std::to_string(i));
        ui.world.Frame();
    }
    EXPECT_LE(uiRenderer->TextTextureCount(), UiRenderer::TextKeepDraws + 2);
    // Catches a run in which no text was drawn at all, which would meet the upper bound as well.
    EXPECT_GE(uiRenderer->TextTextureCount(), 1);
}

// A text in a box far wider than it, so the single-line renderer is the one chosen.
starlane::Image DrawWideText(UiWorld& ui, OffscreenContext& context, const std::string& string) {
    RectTransform& label = RectTransform::Create(ui.world, "Wide", ui.canvas);
    label.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    label.SetPivot(Vec2(0.0f));
    label.SetAnchoredPosition(Vec2(10.0f));
    label.SetSizeDelta(Vec2(180.0f));
    Text& text = label.GetGameObject().AddComponent<Text>(string);
    text.SetFontSize(20.0f);
    text.SetAlignment(TextAnchor::UpperLeft);
    ui.world.Frame();
    starlane::Image picture = ReadPixels(context.Target());
    // Without this and the frame after it, the next call in the same world would draw its text
    // over this one.
    ui.world.Destroy(label.GetGameObject());
    ui.world.Frame();
    return picture;
}

TEST_F(UiDrawing, ControlCharactersDrawNoBoxes) {
    // A names list is built name by name with a line break after each; a file with Windows line
    // ends adds a '\r'. Neither has a glyph: each is drawn as its clean text.
    const struct {
        const char* name;
        const char* text;
        const char* drawnAs;
    } cases[] = {
        {"a line break at the end", "Xesoek\n", "Xesoek"},
        {"a carriage return", "Xesoek\r", "Xesoek"},
        {"a tab", "Xe\tsoek", "Xesoek"},
        {"Windows line ends", "Xesoek\r\nCorrae\r\n", "Xesoek\nCorrae"},
    };
    // The pictures are compared byte for byte, so a case also fails when a control character
    // merely shifts the letters after it: the tab must take no width. In the last case the inner
    // line break still splits the lines, while the one at the end leaves no trace.
    for (const auto& c : cases) {
        const starlane::Image got = DrawWideText(ui, *context, c.text);
        const starlane::Image want = DrawWideText(ui, *context, c.drawnAs);
        EXPECT_TRUE(got.rgba == want.rgba) << c.name << " is drawn as a glyph";
    }
}

TEST_F(UiDrawing, LineBreaksStartNewLines) {
    // Counts the rows that hold a pixel with all four channels above 128; the break makes a row
    // count once however many letters cross it.
    const auto litRows = [this](const starlane::Image& picture) {
        int rows = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                if (glm::all(glm::greaterThan(At(picture, x, y), glm::u8vec4(128)))) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    const int one = litRows(DrawWideText(ui, *context, "Ab Cd"));
    const int two = litRows(DrawWideText(ui, *context, "Ab\nCd"));
    // Makes sure that text was drawn before heights are compared. If one line lights 14 rows, two
    // must light more than 14 + 7 = 21; a dropped line break would leave the count near 14.
    ASSERT_GT(one, 5);
    EXPECT_GT(two, one + one / 2) << "two lines stand taller than one";
}

TEST(SpriteShapes, NamedShapesAreWhiteAndTintable) {
    for (const char* name : {"button", "circle", "check", "joystick-background", "crown"}) {
        const std::optional<SpriteShape> shape = SpriteShapes::Make(name);
        ASSERT_TRUE(shape) << name;
        ASSERT_EQ(shape->rgba.size(), static_cast<std::size_t>(shape->size * shape->size * 4));
        // Index of the middle pixel's red byte: at size 64 it would be (32 * 64 + 32) * 4 = 8320.
        // Index 3 below is the alpha of the first pixel, a corner.
        const int centre = (shape->size / 2 * shape->size + shape->size / 2) * 4;
        EXPECT_EQ(shape->rgba[static_cast<std::size_t>(centre)], 255) << name;
        EXPECT_EQ(shape->rgba[3], 0) << name << ": the corner is see-through";
    }
    // The loop above has asserted that this name gives a shape, so the optional is read without
    // another check.
    const std::optional<SpriteShape> crown = SpriteShapes::Make("crown");
    // Rows count downwards here, unlike the UI's coordinates: the middle point is at y 14 and the
    // space under the band at y 60.
    const auto alphaAt = [&crown](int x, int y) {
        return crown->rgba[static_cast<std::size_t>((y * crown->size + x) * 4 + 3)];
    };
    EXPECT_EQ(alphaAt(20, 22), 0) << "the crown is open between its points";
    EXPECT_EQ(alphaAt(32, 14), 255) << "its middle point";
    EXPECT_EQ(alphaAt(32, 60), 0) << "nothing under the band";
    EXPECT_EQ(SpriteShapes::Make("button")->border, 20);
    EXPECT_FALSE(SpriteShapes::Make("no-such-sprite"));
}

}  // namespace
}  // namespace starlane::ui
