/*
 * Checks how an image stores its fill amount and how that amount, with the method and origin, cuts
 * the rectangle of the draw command it emits. No world is needed: the tests build an Image, hand
 * it a layout node and read the resulting commands.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "engine/ui/Image.h"

namespace starlane::ui {
namespace {

struct FillCase {
    float set;
    float stored;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << "set " << c.set; }

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, AmountIsKeptInZeroToOne) {
    Image image;
    image.SetFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), GetParam().stored);
}

// NaN compares false with everything, so a clamp made of plain comparisons can let it through;
// here it has to end up as 0.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFill,
                         ::testing::Values(FillCase{0.3f, 0.3f}, FillCase{-0.5f, 0.0f}, FillCase{1.7f, 1.0f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.0f}));

struct VisibleCase {
    FillMethod method;
    int origin;
    float amount;
    Rect visible;
};

void PrintTo(const VisibleCase& c, std::ostream* out) {
    *out << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
}

class FilledImageDraw : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(FilledImageDraw, VisibleRectCutsFromTheOrigin) {
    Image image;
    image.MakeFilled(GetParam().method, GetParam().origin);
    image.SetFillAmount(GetParam().amount);
    LayoutNode node;
    node.origin = Vec2(100.0f, 50.0f);
    node.local = Rect{0, 0, 200, 40};
    std::vector<DrawCommand> out;
    image.AppendDraw(node, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].VisibleRect(), GetParam().visible);
}

// The node covers x 100 to 300 and y 50 to 90. Origin 1 keeps the far side: a quarter of 200 is
// 50, so x starts at 300 - 50 = 250. At 0.3 the radial fill still reports the whole rectangle.
INSTANTIATE_TEST_SUITE_P(Cases, FilledImageDraw,
                         ::testing::Values(VisibleCase{FillMethod::Horizontal, 0, 0.5f, {100, 50, 100, 40}},
                                           VisibleCase{FillMethod::Horizontal, 1, 0.25f, {250, 50, 50, 40}},
                                           VisibleCase{FillMethod::Vertical, 0, 0.5f, {100, 50, 200, 20}},
                                           VisibleCase{FillMethod::Vertical, 1, 0.75f, {100, 60, 200, 30}},
                                           VisibleCase{FillMethod::Radial360, 0, 0.3f, {100, 50, 200, 40}}));

// Without a call to MakeFilled the image is drawn whole, and the amount of 0.2 has no effect on
// its command.
TEST(Image, SimpleImageIgnoresTheFill) {
    Image image("bar");
    image.SetFillAmount(0.2f);
    std::vector<DrawCommand> out;
    image.AppendDraw(LayoutNode{Vec2(0.0f), Vec2(1.0f), Rect{0, 0, 10, 10}}, out);
    EXPECT_FALSE(out[0].filled);
    EXPECT_EQ(out[0].VisibleRect(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(out[0].sprite, "bar");
}

}  // namespace
}  // namespace starlane::ui
