#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/race/ResultsConfetti.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

// The pieces of the confetti, as made by its first burst.
std::vector<ui::Image*> Pieces(ResultsConfetti& confetti) {
    return confetti.GetGameObject().GetComponentsInChildren<ui::Image>(true);
}

int Flying(ResultsConfetti& confetti) {
    int shown = 0;
    for (ui::Image* piece : Pieces(confetti)) shown += piece->GetGameObject().ActiveSelf() ? 1 : 0;
    return shown;
}

// A burst throws the pieces from the top edge; they fall through the area and are hidden below
// it, without a draw from the world's random numbers.
TEST(ResultsConfetti, PiecesFallThroughTheAreaAndAreGone) {
    testing::UiWorld ui(540, 960);
    ui::RectTransform& area = ui::RectTransform::Create(ui.world, "Confetti", ui.canvas);
    area.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    area.SetSizeDelta(Vec2(0.0f));
    ResultsConfetti& confetti = area.GetGameObject().AddComponent<ResultsConfetti>();
    ui.world.Frame();
    Random untouched = ui.world.GetRandom();

    confetti.Burst();
    ASSERT_EQ(Pieces(confetti).size(), static_cast<std::size_t>(ResultsConfetti::PieceCount));
    EXPECT_EQ(Flying(confetti), ResultsConfetti::PieceCount);
    float highest = -1e9f;
    for (ui::Image* piece : Pieces(confetti)) {
        const Vec2 at = piece->GetComponent<ui::RectTransform>()->GetAnchoredPosition();
        highest = std::max(highest, at.y);
        EXPECT_GE(at.x, -10.0f) << "across the area's width";
        EXPECT_LE(at.x, 550.0f);
    }
    EXPECT_LE(highest, 0.0f) << "thrown from inside the top edge";
    ui.world.RunFrames(60);
    EXPECT_TRUE(confetti.IsPlaying()) << "still falling after a second";
    ui.world.RunFrames(60 * 5);
    EXPECT_FALSE(confetti.IsPlaying()) << "fallen out within six seconds";
    EXPECT_EQ(Flying(confetti), 0);

    EXPECT_EQ(ui.world.GetRandom().Range(0.0f, 1.0f), untouched.Range(0.0f, 1.0f))
        << "the world's numbers are untouched";
    confetti.Burst();
    confetti.Clear();
    EXPECT_EQ(Flying(confetti), 0);
    EXPECT_EQ(confetti.Bursts(), 2);
}

}  // namespace
}  // namespace starlane
