/*
 * Runs short JSON scripts against a headless UI world and checks the outcome's status, message and
 * frame count, and which buttons were clicked. The fixture's Run parses the text, puts a host and
 * a driver around the shared world and plays the script to its end. Buttons made by AddButton
 * append their names to clicks, which shows where a tap landed. World and clicks outlive a single
 * Run, so a second script in the same test carries on from the state the first one left.
 * Conditions are also checked without a run, through ScriptDriver::Mismatch.
 */
#include "game/sim/ScriptDriver.h"

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/sim/HeadlessHost.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

// Shows its target once `seconds` of game time have passed since it started.
class ShowAfter final : public Component {
public:
    Ref<GameObject> target;
    double seconds = 0.0;
    void Update() override {
        elapsed += GetWorld().GetTime().DeltaTime();
        // From then on this repeats every frame, so a target hidden again would come back at the
        // next Update. An empty target is skipped while the time still counts.
        if (elapsed >= seconds && target) target->SetActive(true);
    }

private:
    double elapsed = 0.0;
};

// Counts the frames in which Escape went down and the frames in which it was held.
class KeyWatcher final : public Component {
public:
    int downs = 0;
    // The frame in which the key goes down counts here as well as in downs.
    int held = 0;
    void Update() override {
        const Input& input = GetWorld().GetSystem<Input>();
        downs += input.GetKeyDown(KeyCode::Escape) ? 1 : 0;
        held += input.GetKey(KeyCode::Escape) ? 1 : 0;
    }
};

class ScriptDriverTest : public ::testing::Test {
protected:
    // Width and Height size both the UI world and the host of each run, so corners given to
    // AddButton are in the same pixels as the points in failure messages.
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    testing::UiWorld ui{Width, Height};
    std::vector<std::string> clicks;
    // Read when the click happens, so a test may set it after adding the button.
    bool quitOnClick = false;

    // A button named `name` showing `label`, bottom-left corner at `corner` pixels.
    GameObject& AddButton(const std::string& name, const std::string& label, Vec2 corner,
                          Vec2 size = {200.0f, 100.0f}) {
        ui::RectTransform& rect = ui.MakeBox(name, nullptr, corner, size);
        ui::Button& button = rect.GetGameObject().AddComponent<ui::Button>();
        // The name is captured by value because the listener outlives this call and its reference
        // parameter.
        button.OnClick().AddListener([this, name] {
            clicks.push_back(name);
            if (quitOnClick) ui.world.GetSystem<Application>().Quit();
        });
        if (!label.empty()) {
            ui::RectTransform& text = ui::RectTransform::Create(ui.world, name + "Text", &rect);
            // Keeps the label out of hit tests, so that a tap at the button's centre lands on the
            // button and not on its text.
            text.GetGameObject().AddComponent<ui::Text>(label).SetRaycastTarget(false);
        }
        return rect.GetGameObject();
    }

    ScriptOutcome Run(const std::string& text) {
        std::string error;
        std::optional<Script> script = Script::Parse(text, "t.json", error);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning ScriptOutcome cannot do. The next line therefore leaves by hand before the
        // empty optional is read.
        EXPECT_TRUE(script) << error;
        if (!script) return {};
        // Host and driver are new for each script, while the world passed to them is the
        // fixture's.
        HeadlessHost host(ui.world, Width, Height);
        return ScriptDriver(ui.world, host, ScriptDriver::Settings()).Run(*script);
    }
};

// In each case exactly one of clicked and failure is set, and the loop picks its checks by whether
// clicked is null.
struct TapCase {
    const char* target;
    // The button that hears the click, or the start of the failure after the step's prefix.
    const char* clicked;
    const char* failure;
};

// A tap presses an element only where a finger at its centre would reach it; otherwise the step
// fails and says why.
TEST_F(ScriptDriverTest, TapsPressOnlyWhatAFingerWouldReach) {
    AddButton("Go", "Press me", {20, 20});
    AddButton("Hidden", "", {20, 200}).SetActive(false);
    AddButton("Locked", "", {20, 400}).GetComponent<ui::Button>()->SetInteractable(false);
    AddButton("Under", "", {300, 20});
    // Covers x 280 to 520 and y 0 to 160, which takes in the centre of Under at (300 + 100, 20 +
    // 50) = (400, 70), the point its message names. The box has no Button, yet it still blocks the
    // tap.
    ui.MakeBox("Cover", nullptr, {280, 0}, {240, 160});
    AddButton("Twin", "", {300, 400});
    AddButton("Twin", "", {300, 600});
    // The centre is at x = 800 + 100 = 900, beyond the width of 540.
    AddButton("Away", "", {800, 20});
    // A visible box without a Button: tapping it fails with the same message as a name that does
    // not exist.
    ui.MakeBox("Picture", nullptr, {20, 700}, {100, 100});
    const TapCase cases[] = {
        {"Go", "Go", nullptr},
        {"Press me", "Go", nullptr},
        {"Hidden", nullptr, "\"Hidden\" is not shown (Canvas/Hidden is inactive)"},
        {"Locked", nullptr, "Canvas/Locked is not interactable"},
        {"Under", nullptr, "Canvas/Under is covered by Canvas/Cover at (400, 70)"},
        {"Twin", nullptr, "2 shown tappable elements are named or labelled \"Twin\": Canvas/Twin Canvas/Twin"},
        {"Away", nullptr, "Canvas/Away has its centre off the screen at (900, 70)"},
        {"Picture", nullptr, "no tappable element named or labelled \"Picture\""},
        {"Missing", nullptr, "no tappable element named or labelled \"Missing\""},
    };
    for (const TapCase& c : cases) {
        // All cases share one world and one list, so clicks of the case before must go first.
        clicks.clear();
        // The target is pasted in unescaped, giving for example [{"tap": "Go"}], so a case's
        // target must not contain quotes or backslashes.
        ScriptOutcome outcome = Run(std::string(R"([{"tap": ")") + c.target + "\"}]");
        if (c.clicked) {
            EXPECT_EQ(outcome.status, ScriptOutcome::Status::Passed) << c.target << ": " << outcome.message;
            EXPECT_EQ(clicks, std::vector<std::string>{c.clicked}) << c.target;
        } else {
            EXPECT_EQ(outcome.status, ScriptOutcome::Status::Failed) << c.target;
            EXPECT_EQ(outcome.message, std::string("t.json:1: step 1 (tap): ") + c.failure);
            EXPECT_EQ(outcome.ExitCode(), 3);
            EXPECT_TRUE(clicks.empty()) << c.target;
        }
    }
}

// A tap waits up to its timeout for its element to become tappable, and no longer.
TEST_F(ScriptDriverTest, TapWaitsForItsElementUpToTheTimeout) {
    GameObject& later = AddButton("Later", "", {20, 20});
    later.SetActive(false);
    ShowAfter& show = ui.canvas->GetGameObject().AddComponent<ShowAfter>();
    show.target = &later;
    show.seconds = 0.5;
    // The first run gives up at about 0.25 s, half way to the 0.5 s at which the button appears.
    // ShowAfter keeps its count, so the second run has to wait only for the rest, well within its
    // timeout of 1 s.
    ScriptOutcome early = Run(R"([{"tap": "Later", "timeout": 0.25}])");
    EXPECT_EQ(early.status, ScriptOutcome::Status::Failed);
    EXPECT_EQ(early.message,
              "t.json:1: step 1 (tap): \"Later\" is not shown (Canvas/Later is inactive) (waited 0.25 s)");
    EXPECT_TRUE(clicks.empty());
    ScriptOutcome waited = Run(R"([{"tap": "Later", "timeout": 1}])");
    EXPECT_EQ(waited.status, ScriptOutcome::Status::Passed) << waited.message;
    EXPECT_EQ(clicks, std::vector<std::string>{"Later"});
}

TEST_F(ScriptDriverTest, WaitsCountGameTimeInFramesOfASixtiethOfASecond) {
    ScriptOutcome outcome = Run(R"([{"wait": 0.5}, {"wait": 0}, {"wait": 1}])");
    EXPECT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    // 0.5 s is 30 frames, the wait of 0 adds none and 1 s is 60, so 90 in all.
    EXPECT_EQ(outcome.frames, 90);
    EXPECT_NEAR(outcome.gameSeconds, 1.5, 1e-9);
}

// A key goes through Input: down for one frame, held, then released.
TEST_F(ScriptDriverTest, KeysArePressedAndReleasedThroughInput) {
    KeyWatcher& watcher = ui.canvas->GetGameObject().AddComponent<KeyWatcher>();
    // The wait of 0.1 s lasts six frames. A key still held during it would push held above 2, and
    // one never released could not go down a second time.
    ScriptOutcome outcome = Run(R"([{"key": "Escape"}, {"wait": 0.1}, {"key": "Escape"}])");
    EXPECT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    EXPECT_EQ(watcher.downs, 2);
    EXPECT_EQ(watcher.held, 2) << "held in the frame it went down only; released the frame after";
}

struct MismatchCase {
    const char* condition;
    const char* mismatch;  // "" when it holds
};

TEST_F(ScriptDriverTest, ConditionsSayWhatDoesNotHold) {
    AddButton("Go", "Press me", {20, 20});
    AddButton("Hidden", "", {20, 200}).SetActive(false);
    // The world has no page and no scene, hence None and -1 in the messages. A missing element
    // satisfies "hidden" but fails "visible", and "text" needs an element that is shown. When
    // several parts fail, their messages are joined with "; ", as in the last case.
    const MismatchCase cases[] = {
        {R"({"text": {"Go": "Press me"}, "visible": "Go", "hidden": "Hidden"})", ""},
        {R"({"visible": "Press me", "hidden": ["Missing"]})", ""},
        {R"({"page": "StartMenu"})", "page is None, expected StartMenu"},
        {R"({"scene": 3})", "scene is -1, expected 3"},
        {R"({"text": {"Go": "Other"}})", "Canvas/Go shows \"Press me\", expected \"Other\""},
        {R"({"text": {"Hidden": "x"}})", "\"Hidden\" is not shown (Canvas/Hidden is inactive)"},
        {R"({"visible": "Hidden"})", "Canvas/Hidden is hidden, expected shown"},
        {R"({"visible": "Missing"})", "no element named or labelled \"Missing\""},
        {R"({"hidden": "Go"})", "Canvas/Go is shown, expected hidden"},
        {R"({"profile": {"coins": 1}})", "scene -1 has no profile"},
        {R"({"saved": {"coins": 1}})", "the game has no data folder, so no save file"},
        {R"({"page": "Play", "hidden": "Go"})", "page is None, expected Play; Canvas/Go is shown, expected hidden"},
    };
    for (const MismatchCase& c : cases) {
        std::string error;
        std::optional<Script> script = Script::Parse(std::string(R"([{"expect": )") + c.condition + "}]", "t", error);
        // Must stop the test here, since the next line reads steps[0].
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(ScriptDriver::Mismatch(ui.world, script->steps[0].condition), c.mismatch) << c.condition;
    }
}

// The first step that fails ends the run with its message; later steps do not run.
TEST_F(ScriptDriverTest, AFailedStepStopsTheRunNamingTheStep) {
    AddButton("Go", "", {20, 20});
    ScriptOutcome outcome = Run(R"([
        {"wait": 0.1},
        {"until": {"hidden": "Go"}, "timeout": 0.5},
        {"tap": "Go"}
    ])");
    EXPECT_EQ(outcome.status, ScriptOutcome::Status::Failed);
    EXPECT_EQ(outcome.message, "t.json:3: step 2 (until): not met after 0.5 s: Canvas/Go is shown, expected hidden");
    EXPECT_EQ(outcome.frames, 36);
    EXPECT_TRUE(clicks.empty());

    // Unlike "until", "expect" does not wait: its message has no waiting time. The first step
    // holds, the second fails, and the tap is never reached.
    outcome = Run(R"([{"expect": {"visible": "Go"}}, {"expect": {"hidden": "Go"}}, {"tap": "Go"}])");
    EXPECT_EQ(outcome.message, "t.json:1: step 2 (expect): Canvas/Go is shown, expected hidden");
    EXPECT_EQ(outcome.ExitCode(), 3);
    EXPECT_TRUE(clicks.empty());
}

// A game that quits ends the run: fine after the last step, a failure with steps left.
TEST_F(ScriptDriverTest, TheGameQuittingAfterTheLastStepEndsTheRun) {
    AddButton("Quit", "", {20, 20});
    quitOnClick = true;
    ScriptOutcome outcome = Run(R"([{"wait": 0.1}, {"tap": "Quit"}])");
    EXPECT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    // Passing and quitting are reported separately, so a run can have both.
    EXPECT_TRUE(outcome.quit);
}

TEST_F(ScriptDriverTest, TheGameQuittingWithStepsLeftFails) {
    AddButton("Quit", "", {20, 20});
    quitOnClick = true;
    ScriptOutcome outcome = Run(R"([{"tap": "Quit"}, {"wait": 1}, {"wait": 1}])");
    EXPECT_EQ(outcome.status, ScriptOutcome::Status::Failed);
    EXPECT_EQ(outcome.message, "t.json:1: step 1 (tap): the game quit with 2 steps left");
    // The tap alone accounts for both frames; either wait would have added 60.
    EXPECT_EQ(outcome.frames, 2);
}

}  // namespace
}  // namespace starlane
