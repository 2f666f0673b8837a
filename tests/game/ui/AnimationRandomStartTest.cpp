#include "game/ui/AnimationRandomStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A looping bob of 2 s, the default state, and a second state the random start must leave.
const char* const Bob = R"({
  "parameters": ["rest"],
  "clips": {"bob": {"seconds": 2, "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0, 20, 0]}]},
            "rest": {"seconds": 1, "keys": [{"time": 0, "position": [5, 0, 0]}]}},
  "states": [{"name": "bob", "clip": "bob"}, {"name": "rest", "clip": "rest"}],
  "transitions": [{"from": "any", "to": "rest", "when": {"rest": true}}]
})";

// Objects that play the same controller start it at their own random point: the default state, a
// time inside the clip drawn from the world's seeded generator, the pose of that time at once.
std::vector<float> StartTimes(std::uint64_t seed, std::vector<float>* heights = nullptr) {
    World world(testing::QuietSettings(seed));
    std::string error;
    const auto controller =
        std::make_shared<const ui::AnimatorController>(ui::AnimatorController::Parse(Bob, "bob.json", error).value());
    std::vector<ui::Animator*> animators;
    for (int i = 0; i < 12; ++i) {
        GameObject& badge = world.CreateObject("Badge");
        badge.SetActive(false);
        ui::Animator& animator = badge.AddComponent<ui::Animator>();
        animator.controller = controller;
        badge.AddComponent<AnimationRandomStart>();
        badge.SetActive(true);
        animators.push_back(&animator);
    }
    world.Frame(0.0);
    std::vector<float> times;
    for (ui::Animator* animator : animators) {
        EXPECT_EQ(animator->CurrentState(), "bob");
        times.push_back(animator->StateSeconds());
        if (heights) heights->push_back(animator->GetTransform().LocalPosition().y);
    }
    return times;
}

TEST(AnimationRandomStart, EachObjectStartsItsDefaultStateAtItsOwnRandomTime) {
    std::vector<float> heights;
    const std::vector<float> times = StartTimes(7, &heights);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_GE(times[i], 0.0f);
        EXPECT_LE(times[i], 2.0f);
        EXPECT_NEAR(heights[i], times[i] * 10.0f, 1e-3f) << "the pose of the drawn time";
    }
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    EXPECT_LT(*low, 0.6f) << "spread over the clip";
    EXPECT_GT(*high, 1.4f);
    EXPECT_EQ(StartTimes(7), times) << "the same seed, the same start";
    EXPECT_NE(StartTimes(8), times);
}

// Without an animation controller on its object it does nothing (and does not fail).
TEST(AnimationRandomStart, WithoutAnAnimatorNothingHappens) {
    World world(testing::QuietSettings());
    AnimationRandomStart& start = world.CreateObject("Plain").AddComponent<AnimationRandomStart>();
    world.Frame();
    EXPECT_FALSE(start.animator);
}

}  // namespace
}  // namespace starlane
