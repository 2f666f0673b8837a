/*
 * Runs an Animator from a small JSON controller and checks the current state, the transform's
 * position and scale, and the image's colour and fill. The parser turns the text into an
 * AnimatorController, the component shares it, and parameters set with SetBool choose transitions
 * as the world runs frames. Play needs no frame to change state and pose. The parser test works
 * without a world.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "support/QuietWorld.h"

namespace starlane::ui {
namespace {

// No entry names a default state; the tests expect idle, the first one listed. A clip may key only
// some channels: left moves and colours, right only fills. A clip without a loop entry wraps, as
// left does, so right has to say false to hold its end.
const char* const Hint = R"({
  "parameters": ["left", "right", "nothing"],
  "clips": {
    "idle": {"seconds": 1, "keys": [{"time": 0, "position": [0, 0, 0], "fill": 0}]},
    "left": {"seconds": 1, "keys": [{"time": 0, "position": [100, 0, 0], "colour": [1, 0, 0, 1]},
                                    {"time": 1, "position": [-100, 0, 0], "colour": [0, 0, 1, 1]}]},
    "right": {"seconds": 2, "loop": false, "keys": [{"time": 0, "fill": 0}, {"time": 2, "fill": 1}]},
    "rest": {"seconds": 1, "keys": [{"time": 0, "scale": [2, 2, 1]}]}
  },
  "states": [{"name": "idle", "clip": "idle"}, {"name": "left", "clip": "left"},
             {"name": "right", "clip": "right"}, {"name": "rest", "clip": "rest"}],
  "transitions": [{"from": "any", "to": "rest", "when": {"nothing": true}},
                  {"from": "idle", "to": "left", "when": {"left": true}},
                  {"from": "left", "to": "right", "when": {"right": true, "left": false}}]
})";

// Both components sit on one object, so colour and fill keys show on the image and position and
// scale keys on that object's transform. The pointers own nothing.
struct Hinted {
    Hinted() : world(testing::QuietSettings()) {
        std::string error;
        std::optional<AnimatorController> parsed = AnimatorController::Parse(Hint, "hint.json", error);
        EXPECT_TRUE(parsed) << error;
        GameObject& object = world.CreateObject("Finger");
        image = &object.AddComponent<Image>();
        animator = &object.AddComponent<Animator>();
        animator->controller = std::make_shared<const AnimatorController>(*parsed);
        world.Frame(0.0);
    }
    World world;
    Image* image = nullptr;
    Animator* animator = nullptr;
};

// Transitions follow the boolean parameters: from a given state or from any, all conditions held.
TEST(Animator, TransitionsFollowTheBooleanParameters) {
    Hinted h;
    EXPECT_EQ(h.animator->CurrentState(), "idle");
    // right stays true from here on, but it matters only in left, the one state with a transition
    // that asks for it.
    h.animator->SetBool("right", true);
    h.world.Frame(0.25);
    EXPECT_EQ(h.animator->CurrentState(), "idle") << "no transition from idle on right";
    h.animator->SetBool("left", true);
    h.world.Frame(0.25);
    EXPECT_EQ(h.animator->CurrentState(), "left");
    h.world.Frame(0.25);
    EXPECT_EQ(h.animator->CurrentState(), "left") << "right holds but left must be false";
    h.animator->SetBool("left", false);
    h.world.Frame(0.25);
    EXPECT_EQ(h.animator->CurrentState(), "right");
    h.animator->SetBool("nothing", true);
    h.world.Frame(0.25);
    EXPECT_EQ(h.animator->CurrentState(), "rest") << "from any state";
    EXPECT_EQ(h.animator->GetTransform().LocalScale(), Vec3(2.0f, 2.0f, 1.0f));
}

// Keys are interpolated linearly; a looping clip wraps, one that does not holds its last key.
TEST(Animator, SamplesPositionColourAndFillBetweenKeys) {
    Hinted h;
    h.animator->SetBool("left", true);
    // The frame that makes the transition also advances the new clip by its 0.25 s: x runs from
    // 100 to -100 in one second, so 100 - 200 * 0.25 = 50, and red has fallen to 0.75.
    h.world.Frame(0.25);
    EXPECT_NEAR(h.animator->GetTransform().LocalPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(h.image->GetColor().r, 0.75f, 1e-4f);
    EXPECT_NEAR(h.image->GetColor().b, 0.25f, 1e-4f);
    h.world.RunFrames(4, 0.25);  // 1.25 s: wrapped to 0.25
    EXPECT_NEAR(h.animator->GetTransform().LocalPosition().x, 50.0f, 1e-3f);
    h.animator->SetBool("left", false);
    h.animator->SetBool("right", true);
    // Two frames put right at 0.5 s of its 2 s, a fill of 0.25. Twelve more reach 3.5 s, where a
    // wrapping clip would stand at 1.5 s and show 0.75.
    h.world.RunFrames(2, 0.25);
    EXPECT_NEAR(h.image->GetFillAmount(), 0.25f, 1e-4f);
    h.world.RunFrames(12, 0.25);
    EXPECT_FLOAT_EQ(h.image->GetFillAmount(), 1.0f) << "held at the last key";
}

TEST(Animator, AnUnknownParameterIsRefusedAndLogged) {
    Hinted h;
    h.animator->SetBool("lft", true);
    EXPECT_FALSE(h.animator->GetBool("lft"));
    bool logged = false;
    for (const auto& line : h.world.GetLog().History())
        logged = logged || line.text.find("\"lft\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Bad controller files are refused with the file and the place.
// Play restarts a state at a share of its clip and shows that pose at once; shares outside [0, 1]
// are clamped, an unknown state changes nothing.
TEST(Animator, PlayStartsAStateAtANormalisedTime) {
    Hinted h;
    EXPECT_EQ(h.animator->DefaultState(), "idle");
    h.animator->Play("left", 0.75f);
    EXPECT_EQ(h.animator->CurrentState(), "left");
    EXPECT_FLOAT_EQ(h.animator->StateSeconds(), 0.75f);
    EXPECT_NEAR(h.image->GetTransform().LocalPosition().x, -50.0f, 1e-4f) << "the pose at 0.75 s, before any frame";
    // The share 3 becomes 1, and 1 times the 2 s clip is 2 s; unclamped it would be 6 s.
    h.animator->Play("right", 3.0f);
    EXPECT_FLOAT_EQ(h.animator->StateSeconds(), 2.0f) << "clamped to the whole clip";
    EXPECT_FLOAT_EQ(h.image->GetFillAmount(), 1.0f);
    h.animator->Play("lft", 0.5f);
    EXPECT_EQ(h.animator->CurrentState(), "right");
    EXPECT_TRUE(h.world.GetLog().Contains("animator has no state \"lft\""));
}

TEST(AnimatorController, BadFilesNameThePlace) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string clip = R"("clips": {"c": {"seconds": 1, "keys": [{"time": 0}]}})";
    // The third text has two things wrong, an unknown target state and an undeclared parameter;
    // the expected message names the target, so that check has to come first. Two keys at the same
    // time are refused too: key times must strictly increase.
    const Case cases[] = {
        {"{", "a.json: not JSON"},
        {R"({"parameters": [], )" + clip + R"(, "states": [{"name": "s", "clip": "x"}]})",
         "a.json: states[0].clip: no clip named \"x\""},
        {R"({"parameters": [], )" + clip +
             R"(, "states": [{"name": "s", "clip": "c"}], "transitions": [{"from": "any", "to": "t", "when": {"a": true}}]})",
         "a.json: transitions[0].to: no state named \"t\""},
        {R"({"parameters": ["a"], )" + clip +
             R"(, "states": [{"name": "s", "clip": "c"}], "transitions": [{"from": "s", "to": "s", "when": {"b": true}}]})",
         "a.json: transitions[0].when: no parameter named \"b\""},
        {R"({"parameters": [], "clips": {"c": {"seconds": 1, "keys": [{"time": 0}, {"time": 0}]}}, "states": [{"name": "s", "clip": "c"}]})",
         "a.json: clips.c.keys[1].time: not after the key before"},
        {R"({"parameters": [], "clips": {"c": {"seconds": 1, "keys": [{"time": 0, "fil": 1}]}}, "states": [{"name": "s", "clip": "c"}]})",
         "a.json: clips.c.keys[0]: unknown key \"fil\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.text, "a.json", error)) << c.text;
        // Only the start of the message is compared, so the parser may add detail after it. A
        // message that is too short still fails, because substr then returns all of it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

}  // namespace
}  // namespace starlane::ui
