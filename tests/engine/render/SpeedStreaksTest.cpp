/*
 * Flies a view through a quiet world and watches the trails that the speed streaks draw around it.
 * The first test follows them from before Play, through a second of flight, until they have faded
 * after Stop; the second compares the world's random numbers with those of a world that has no
 * streaks. Movement and world frames advance together in Fly.
 */
#include "engine/render/SpeedStreaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/TrailEffect.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A view flying along +z at `speed` units per second, with speed lines.
struct FlyingView {
    explicit FlyingView(float unitsPerSecond) : speed(unitsPerSecond) {}
    // Moves the view before the world's frame, so the streaks see the new position in the same
    // frame. The step is speed times the default frame time.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            view.GetTransform().SetPosition(view.GetTransform().Position() +
                                            Vec3(0.0f, 0.0f, speed * static_cast<float>(Time::DefaultFrameSeconds)));
            world.Frame();
        }
    }
    float speed;
    // The order of these members matters: the view is created in the world and the streaks are
    // added to the view, so each needs the one above it. The world owns both, and the struct holds
    // just references.
    World world{testing::QuietSettings()};
    GameObject& view = world.CreateObject("View");
    SpeedStreaks& streaks = view.AddComponent<SpeedStreaks>();
};

TEST(SpeedStreaks, LinesRunAlongTheFlightInARingAroundTheView) {
    FlyingView flight(200.0f);
    SpeedStreaks& streaks = flight.streaks;
    const SpeedStreakSettings& s = streaks.settings;
    ASSERT_EQ(streaks.Emitters().size(), static_cast<std::size_t>(s.count));
    // Moving alone must not start the lines.
    flight.Fly(10);
    for (const Ref<TrailEffect>& trail : streaks.Emitters()) EXPECT_EQ(trail->PointCount(), 0u) << "none before Play";

    streaks.Play();
    std::set<float> places;
    for (int frame = 0; frame < 60; ++frame) {
        flight.Fly(1);
        for (const Ref<TrailEffect>& trail : streaks.Emitters()) {
            // Local to the view, so the limits of the ring hold wherever the flight has got to.
            const Vec3 local = trail->GetTransform().LocalPosition();
            const float radius = std::hypot(local.x, local.y);
            EXPECT_GE(radius, s.innerRadius - 1e-4f) << "the middle of the view stays clear";
            EXPECT_LE(radius, s.outerRadius + 1e-4f);
            EXPECT_GE(local.z, s.nearDistance - 1e-4f);
            EXPECT_LE(local.z, s.farDistance + 1e-4f);
            places.insert(local.x);
            // The view moves straight on: a line is parallel to the flight.
            for (const TrailPoint& point : trail->Ribbon().Points()) {
                // The view stays at x = 0 and y = 0, so world and local coordinates agree here. A
                // trail that jumps to a new place must also drop its old points, or they would
                // still show the former x.
                EXPECT_NEAR(point.position.x, local.x, 1e-3f);
                EXPECT_NEAR(point.position.y, local.y, 1e-3f);
            }
        }
    }
    // More than three different places per line on average within the 60 frames.
    EXPECT_GT(places.size(), static_cast<std::size_t>(3 * s.count)) << "the lines move about";
    std::size_t longest = 0;
    for (const Ref<TrailEffect>& trail : streaks.Emitters()) longest = std::max(longest, trail->PointCount());
    EXPECT_GE(longest, 3u) << "lines, not dots";

    streaks.Stop();
    // The lifetime in frames at 60 per second, plus two to cover the rounding down and the last
    // step.
    flight.Fly(static_cast<int>(s.trail.lifetimeSeconds * 60.0f) + 2);
    for (const Ref<TrailEffect>& trail : streaks.Emitters()) EXPECT_EQ(trail->PointCount(), 0u) << "faded after Stop";
}

TEST(SpeedStreaks, DrawNoneOfTheWorldsRandomNumbers) {
    FlyingView with(200.0f);
    World without(testing::QuietSettings());
    with.streaks.Play();
    with.Fly(60);
    without.RunFrames(60);
    // Equal settings and 60 frames on both sides leave the two generators at the same point,
    // unless the streaks took a number. The wide range makes a match by chance unlikely.
    EXPECT_EQ(with.world.GetRandom().Range(0, 1 << 30), without.GetRandom().Range(0, 1 << 30));
}

}  // namespace
}  // namespace starlane
