/*
 * Feeds a trail ribbon with hand-picked time steps and positions and checks which points it keeps.
 * Points are laid by distance travelled, removed by age or by the point limit, and followed by a
 * head that sits on the emitter while the trail is emitting.
 */
#include "engine/render/TrailRibbon.h"

#include <gtest/gtest.h>

namespace starlane {
namespace {

TrailSettings Settings() {
    TrailSettings settings;
    settings.lifetimeSeconds = 0.5f;
    settings.minVertexDistance = 1.0f;
    settings.maxPoints = 100;
    return settings;
}

TEST(TrailRibbon, LeavesAPointEveryMinimumDistanceWithTheHeadOnTheEmitter) {
    TrailRibbon trail(Settings());
    // The 41 updates take 0.041 s, well under the lifetime, so no point expires and distance alone
    // decides the count.
    for (int i = 0; i <= 40; ++i) trail.Update(0.001f, {0.0f, 0.0f, 0.25f * static_cast<float>(i)});
    // 10 units at one point per unit, plus the first point and the head.
    EXPECT_EQ(trail.PointCount(), 12u);
    EXPECT_EQ(trail.Points().back().position, glm::vec3(0.0f, 0.0f, 10.0f));
    // Stops before the head: the emitter has just left a point at 10, so the head lies on top of
    // it at distance 0, not 1.
    for (std::size_t i = 1; i + 1 < trail.PointCount(); ++i) {
        EXPECT_NEAR(glm::distance(trail.Points()[i].position, trail.Points()[i - 1].position), 1.0f, 1e-4f);
    }
}

TEST(TrailRibbon, PointsDieAfterTheirLifetimeAndStoppingLetsItFade) {
    TrailRibbon trail(Settings());
    // Steps of 2 units exceed the minimum distance, so each update leaves a point. At the end
    // their ages are 0, 0.09, 0.18, 0.27, 0.36 and 0.45 s; the next would be 0.54 s.
    for (int i = 0; i < 10; ++i) trail.Update(0.09f, {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    // Points older than 0.5 s are gone: those of the last 6 updates remain, and the head.
    EXPECT_EQ(trail.PointCount(), 7u);
    trail.SetEmitting(false);
    // Ages grow to 0.25, 0.34 and 0.43 s, and the next is past 0.5. With the head that makes 4.
    // After another 0.3 s even the youngest is 0.55 s old.
    trail.Update(0.25f, {0.0f, 0.0f, 50.0f});
    EXPECT_EQ(trail.PointCount(), 4u) << "those younger than 0.25 s before";
    EXPECT_NE(trail.Points().back().position.z, 50.0f) << "a stopped trail does not follow";
    trail.Update(0.3f, {0.0f, 0.0f, 60.0f});
    EXPECT_EQ(trail.PointCount(), 0u);
}

TEST(TrailRibbon, ClearEmptiesAtOnceAndEmittingResumesFromTheNewPlace) {
    TrailRibbon trail(Settings());
    for (int i = 0; i < 5; ++i) trail.Update(0.01f, {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    ASSERT_GT(trail.PointCount(), 2u);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
    trail.Update(0.01f, {100.0f, 0.0f, 0.0f});
    // Half a unit is less than the minimum distance, so this moves the head without laying a
    // point.
    trail.Update(0.01f, {100.0f, 0.0f, 0.5f});
    for (const TrailPoint& p : trail.Points()) EXPECT_EQ(p.position.x, 100.0f) << "no ribbon back to the old place";
}

TEST(TrailRibbon, KeepsAtMostItsPointLimit) {
    TrailSettings settings = Settings();
    settings.maxPoints = 8;
    // Long enough that age removes nothing in these 0.5 s; the limit of 8, head included, does the
    // work. The last position is 2 x 49 = 98.
    settings.lifetimeSeconds = 100.0f;
    TrailRibbon trail(settings);
    for (int i = 0; i < 50; ++i) trail.Update(0.01f, {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    EXPECT_EQ(trail.PointCount(), 8u);
    EXPECT_EQ(trail.Points().back().position.z, 98.0f) << "the oldest points go first";
}

TEST(TrailRibbon, WidthAndColourFollowAge) {
    TrailSettings settings = Settings();
    settings.startWidth = 1.0f;
    settings.endWidth = 0.0f;
    settings.startColour = {1, 1, 1, 1};
    settings.endColour = {0, 0, 0, 0};
    TrailRibbon trail(settings);
    const TrailPoint point{{0, 0, 0}, 0.125f};
    // An age of 0.125 s is a quarter of the 0.5 s lifetime, so width and alpha have each gone a
    // quarter of the way from 1 to 0.
    EXPECT_FLOAT_EQ(trail.WidthOf(point), 0.75f);
    EXPECT_FLOAT_EQ(trail.ColourOf(point).w, 0.75f);
}

}  // namespace
}  // namespace starlane
