/*
 * Covers the path of input from SDL events to the state a game reads each frame. TranslateSdlEvent
 * turns a raw event into an optional InputEvent, where no value means the event is ignored; this
 * half is tested with hand-built events and no window. The other half injects InputEvents into a
 * World's Input, runs a frame and then reads touches, keys and axes. Injected events wait for that
 * frame, so several injected together are seen as one step. State carries over from frame to
 * frame, which makes the order of steps within a test matter.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/SdlInputEvents.h"
#include "engine/scene/World.h"
#include "support/SdlEvents.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

using testing::Button;
using testing::Key;
using testing::QuietWorldSettings;
using testing::StickAxis;

// The part of a touch that the script compares. The defaulted equality lets whole lists be
// compared at once, with positions matched exactly.
struct Seen {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    bool operator==(const Seen&) const = default;
};

// Keeps the order in which Input lists its touches, so the script checks that order as well as the
// contents.
std::vector<Seen> Snapshot(const Input& input) {
    std::vector<Seen> seen;
    for (const Touch& touch : input.Touches()) seen.push_back({touch.fingerId, touch.phase, touch.position});
    return seen;
}

// The events are injected before one frame, and the expected list is what Input reports right
// after it.
struct ScriptFrame {
    std::vector<InputEvent> events;
    std::vector<Seen> expected;
};

TEST(InputTouches, PhasesFromAScriptedStream) {
    using P = TouchPhase;
    // Device finger numbers are mapped to small ids: 100 becomes 0 and 200 becomes 1. Moves within
    // a frame merge into the last position, and a move to the same spot still counts as
    // Stationary. An ended or cancelled touch is reported for one frame and then disappears. When
    // 300 reuses id 0 it is listed after id 1, because touches stay in order of arrival and not of
    // id. The move for the unknown finger 999 has no effect.
    const std::vector<ScriptFrame> script = {
        {{InputEvent::FingerDown(100, {10, 10})}, {{0, P::Began, {10, 10}}}},
        {{InputEvent::FingerMove(100, {15, 10}), InputEvent::FingerMove(100, {20, 10})}, {{0, P::Moved, {20, 10}}}},
        {{}, {{0, P::Stationary, {20, 10}}}},
        {{InputEvent::FingerMove(100, {20, 10}), InputEvent::FingerDown(200, {50, 50})},
         {{0, P::Stationary, {20, 10}}, {1, P::Began, {50, 50}}}},
        {{InputEvent::FingerUp(100, {25, 10})}, {{0, P::Ended, {25, 10}}, {1, P::Stationary, {50, 50}}}},
        // A tap that goes down and up between two frames: Began now, Ended next frame; the
        // lowest free id (0) is reused once the first finger is gone.
        {{InputEvent::FingerDown(300, {5, 5}), InputEvent::FingerUp(300, {6, 5})},
         {{1, P::Stationary, {50, 50}}, {0, P::Began, {6, 5}}}},
        {{}, {{1, P::Stationary, {50, 50}}, {0, P::Ended, {6, 5}}}},
        // The mouse is one more finger; a move without a press is only hovering.
        {{InputEvent::MouseMove({1, 1}), InputEvent::MouseDown({1, 2})},
         {{1, P::Stationary, {50, 50}}, {0, P::Began, {1, 2}}}},
        {{InputEvent::FingerCancel(200), InputEvent::FingerMove(999, {0, 0})},
         {{1, P::Cancelled, {50, 50}}, {0, P::Stationary, {1, 2}}}},
        {{InputEvent::MouseUp({3, 2})}, {{0, P::Ended, {3, 2}}}},
        {{}, {}},
    };
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    // One world plays the whole script, so each entry builds on the touches left by the one before
    // it and entries cannot be reordered alone.
    for (std::size_t frame = 0; frame < script.size(); ++frame) {
        for (const InputEvent& event : script[frame].events) input.Inject(event);
        world.Frame();
        EXPECT_EQ(Snapshot(input), script[frame].expected) << "frame " << frame;
    }
}

TEST(InputTouches, DeltaAndMouseFlag) {
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::MouseDown({10, 10}));
    world.Frame();
    EXPECT_TRUE(input.MouseHeld());
    EXPECT_TRUE(input.GetTouch(0).isMouse);
    input.Inject(InputEvent::MouseMove({14, 13}));
    world.Frame();
    // From (10, 10) to (14, 13) is a delta of (4, 3). The start position stays where the press
    // began, and a frame without movement brings the delta back to zero.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(4, 3));
    EXPECT_EQ(input.GetTouch(0).startPosition, Vec2(10, 10));
    world.Frame();
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST(InputKeys, DownHeldUpPerFrame) {
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    struct Expect {
        bool down, held, up;
    };
    // Reads the three key queries for the frame just run. A press or release shows for one frame,
    // so this has to be called before the next Frame.
    auto check = [&](Expect e, const char* when) {
        EXPECT_EQ(input.GetKeyDown(KeyCode::Escape), e.down) << when;
        EXPECT_EQ(input.GetKey(KeyCode::Escape), e.held) << when;
        EXPECT_EQ(input.GetKeyUp(KeyCode::Escape), e.up) << when;
    };
    input.Inject(InputEvent::KeyDownEvent(KeyCode::Escape));
    world.Frame();
    check({true, true, false}, "pressed");
    EXPECT_TRUE(input.AnyKeyDown());
    input.Inject(InputEvent::KeyDownEvent(KeyCode::Escape));  // a repeat that slipped through
    world.Frame();
    check({false, true, false}, "held");
    input.Inject(InputEvent::KeyUpEvent(KeyCode::Escape));
    world.Frame();
    check({false, false, true}, "released");
    input.Inject(InputEvent::KeyDownEvent(KeyCode::Escape));
    // Both edges must be reported although the key is no longer held at the end of the frame;
    // otherwise a quick tap would be missed.
    input.Inject(InputEvent::KeyUpEvent(KeyCode::Escape));
    world.Frame();
    check({true, false, true}, "tapped within one frame");
}

TEST(InputKeys, AxesResetAndFocusLoss) {
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    // Letters and arrows feed the same axes. A alone gives -1 horizontally, while UpArrow (+1) and
    // S (-1) sum to 0 vertically.
    input.Inject(InputEvent::KeyDownEvent(KeyCode::A));
    input.Inject(InputEvent::KeyDownEvent(KeyCode::UpArrow));
    input.Inject(InputEvent::KeyDownEvent(KeyCode::S));
    world.Frame();
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), -1.0f);
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Vertical), 0.0f) << "up and down together cancel";

    // The reset works at once, without a frame, and clears the press edge as well as the held
    // state.
    input.ResetInputAxes();
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 0.0f);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
    input.Inject(InputEvent::KeyUpEvent(KeyCode::A));
    world.Frame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::A)) << "a key forgotten by the reset ends quietly";
    input.Inject(InputEvent::KeyDownEvent(KeyCode::D));
    world.Frame();
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 1.0f) << "pressed again after the reset";

    // A finger joins the still held D key, so one focus loss shows both results: the key reports a
    // release, and the touch is Cancelled rather than Ended, so that it need not be taken for a
    // completed tap.
    input.Inject(InputEvent::FingerDown(7, {1, 1}));
    world.Frame();
    input.Inject(InputEvent::FocusEvent(false));
    world.Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::D)) << "keys are let go when the focus goes";
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_FALSE(world.GetSystem<Application>().IsFocused());
}

// The stick steers where no key does, with a dead zone for a stick at rest; keys win; focus
// loss centres it.
TEST(InputKeys, TheControllerStickIsAnAxisUnderTheKeys) {
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    // A stick event sets a position that lasts until another event changes it; no more are sent in
    // this test.
    input.Inject(InputEvent::StickEvent(InputAxis::Horizontal, -0.6f));
    input.Inject(InputEvent::StickEvent(InputAxis::Vertical, 0.1f));
    world.Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Horizontal), -0.6f);
    EXPECT_EQ(input.GetAxis(InputAxis::Vertical), 0.0f) << "inside the dead zone";
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 0.0f) << "the raw axis is the keys' alone";
    input.Inject(InputEvent::KeyDownEvent(KeyCode::RightArrow));
    world.Frame();
    EXPECT_EQ(input.GetAxis(InputAxis::Horizontal), 1.0f) << "a key wins over the stick";
    input.Inject(InputEvent::KeyUpEvent(KeyCode::RightArrow));
    // The key is released in the same frame, so nothing covers the stick any more. Without
    // centring, the old -0.6 would come through again here.
    input.Inject(InputEvent::FocusEvent(false));
    world.Frame();
    EXPECT_EQ(input.GetAxis(InputAxis::Horizontal), 0.0f) << "focus loss centres the stick";
}

TEST(InputEvents, ResizeAndQuitReachTheirServices) {
    World world(QuietWorldSettings());
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::ResizeEvent(720, 1280));
    // Both events share one frame, so the quit request must not keep the resize from being
    // applied.
    input.Inject(InputEvent::QuitEvent());
    EXPECT_FALSE(world.GetSystem<Application>().QuitRequested()) << "applied with the next frame";
    world.Frame();
    EXPECT_EQ(world.GetSystem<Screen>().Size(), Vec2(720, 1280));
    EXPECT_TRUE(world.GetSystem<Application>().QuitRequested());
}

// SDL events built by hand: the mapping needs no window.
struct SdlCase {
    // Also becomes the suffix of the generated test's name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    SDL_Event event;
    // Empty when the translation must drop the event.
    std::optional<InputEvent> expected;
};

// Coordinates are window points counted from the top left. SDL marks mouse events it makes from
// touches with SDL_TOUCH_MOUSEID in the which field; the default of 0 stands for an ordinary
// mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as points or pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = 0;
    return e;
}
// For a size change the two data fields carry width and height in window points; the focus events
// leave them at zero.
SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// GoogleTest finds this by argument type and prints the case name on failure, instead of the raw
// bytes of the struct.
void PrintTo(const SdlCase& c, std::ostream* out) { *out << c.name; }

class SdlTranslation : public ::testing::TestWithParam<SdlCase> {};

// Screen 540 x 960 pixels, 2 pixels per window point.
TEST_P(SdlTranslation, MapsToTheGamesEvent) {
    const std::optional<InputEvent> got = TranslateSdlEvent(GetParam().event, Vec2(540, 960), 2.0f);
    // This has to be fatal: a mismatch would otherwise go on to read an empty optional. Once both
    // sides agree, the return below ends the cases where nothing is expected.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (!got) return;
    const InputEvent& want = *GetParam().expected;
    // Fields that the event kind does not use are compared too, so the translation must leave them
    // as the factory functions do.
    EXPECT_EQ(got->type, want.type);
    EXPECT_EQ(got->source, want.source);
    EXPECT_EQ(got->position, want.position);
    EXPECT_EQ(got->key, want.key);
    EXPECT_EQ(got->focused, want.focused);
    EXPECT_EQ(got->width, want.width);
    EXPECT_EQ(got->height, want.height);
    EXPECT_EQ(got->axis, want.axis);
    EXPECT_FLOAT_EQ(got->value, want.value);
}

// Results are in pixels with y counted from the bottom. A mouse at (10, 20) points is (20, 40)
// pixels from the top, hence (20, 960 - 40) = (20, 920). A touch at (0.25, 0.75) becomes (0.25 *
// 540, 0.25 * 960) = (135, 240). A resize to 300 x 500 points doubles to 600 x 1000. Stick values
// are scaled by 32767, yet -32768 must still give -1 and not slightly less. SDL's stick y grows
// downwards, so its sign is flipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlTranslation,
    ::testing::Values(
        SdlCase{"MouseInPointsFromTheTop", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), InputEvent::MouseDown({20, 920})},
        SdlCase{"MouseUp", MouseButton(SDL_MOUSEBUTTONUP, 0, 0), InputEvent::MouseUp({0, 960})},
        SdlCase{"RightButtonIgnored", MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), std::nullopt},
        SdlCase{"MouseMadeFromATouchIgnored",
                MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
        SdlCase{"TouchFractionsFromTheTop", Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 3),
                InputEvent::FingerDown(3, {135, 240})},
        SdlCase{"TouchMotion", Finger(SDL_FINGERMOTION, 1.0f, 0.0f, 3), InputEvent::FingerMove(3, {540, 960})},
        SdlCase{"BackKeyIsEscape", Key(SDL_KEYDOWN, SDLK_AC_BACK), InputEvent::KeyDownEvent(KeyCode::Escape)},
        SdlCase{"LetterKeyUp", Key(SDL_KEYUP, SDLK_w), InputEvent::KeyUpEvent(KeyCode::W)},
        SdlCase{"KeyRepeatDropped", Key(SDL_KEYDOWN, SDLK_LEFT, 1), std::nullopt},
        SdlCase{"UnusedKeyDropped", Key(SDL_KEYDOWN, SDLK_F5), std::nullopt},
        SdlCase{"FocusLost", Window(SDL_WINDOWEVENT_FOCUS_LOST), InputEvent::FocusEvent(false)},
        SdlCase{"FocusGained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), InputEvent::FocusEvent(true)},
        SdlCase{"ResizeInPixels", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500), InputEvent::ResizeEvent(600, 1000)},
        SdlCase{"Quit", Plain(SDL_QUIT), InputEvent::QuitEvent()},
        SdlCase{"BackgroundLosesFocus", Plain(SDL_APP_WILLENTERBACKGROUND), InputEvent::FocusEvent(false)},
        SdlCase{"F11", Key(SDL_KEYDOWN, SDLK_F11), InputEvent::KeyDownEvent(KeyCode::F11)},
        // A game controller: the d-pad steers as the arrows, A taps, B is the back key, Start pauses.
        SdlCase{"PadLeft", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                InputEvent::KeyDownEvent(KeyCode::LeftArrow)},
        SdlCase{"PadRightUp", Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                InputEvent::KeyUpEvent(KeyCode::RightArrow)},
        SdlCase{"PadUp", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
                InputEvent::KeyDownEvent(KeyCode::UpArrow)},
        SdlCase{"PadDown", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                InputEvent::KeyDownEvent(KeyCode::DownArrow)},
        SdlCase{"ATaps", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                InputEvent::KeyDownEvent(KeyCode::Space)},
        SdlCase{"BIsBack", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
                InputEvent::KeyDownEvent(KeyCode::Escape)},
        SdlCase{"StartPauses", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
                InputEvent::KeyDownEvent(KeyCode::Pause)},
        SdlCase{"OtherButtonsDropped", Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), std::nullopt},
        SdlCase{"StickLeftFull", StickAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768),
                InputEvent::StickEvent(InputAxis::Horizontal, -1.0f)},
        SdlCase{"StickDownIsNegative", StickAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
                InputEvent::StickEvent(InputAxis::Vertical, -1.0f)},
        SdlCase{"StickHalfRight", StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384),
                InputEvent::StickEvent(InputAxis::Horizontal, 16384.0f / 32767.0f)},
        SdlCase{"RightStickDropped", StickAxis(SDL_CONTROLLER_AXIS_RIGHTX, 20000), std::nullopt}),
    [](const ::testing::TestParamInfo<SdlCase>& p) { return std::string(p.param.name); });

TEST(SdlTranslation, TextEventCarriesItsUtf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The SDL event holds its text in a fixed array, so the copy is bounded and terminated. The
    // string is three characters in five bytes, since each accented letter takes two.
    SDL_strlcpy(e.text.text, "\xC3\xA9t\xC3\xA9", sizeof(e.text.text));
    const std::optional<InputEvent> got = TranslateSdlEvent(e, Vec2(100, 100), 1.0f);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, InputEventType::Text);
    EXPECT_EQ(got->text, "\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace starlane
